/// A tape archive or disk image named on the command line, whole or as IMAGE:NAME, and its programs' names
/// there.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/container.h"
#include "decode/container_format.h"
#include "io/file_system.h"

namespace lumvane {

class ContainerOperand {
 public:
  /// Reads the container `image` (the name as given) whole from `files` and its directory; a
  /// damaged one ends in RunError("Bad record number: ..."). Its members' listing files go into
  /// `outputDir`, or beside the image when that is empty.
  ContainerOperand(FileSystem& files, const std::string& image, ContainerFormat format,
                   std::string_view outputDir);

  /// For an `operand` that names no file: the container before one of its colons, tried from the
  /// left, whose name says it is a tape archive or disk image, or whose first bytes say so. Nothing
  /// when there is none; a container that is there but damaged ends in its RunError.
  static std::optional<ContainerOperand> ofMember(FileSystem& files, const std::string& operand,
                                                  std::string_view outputDir);

  /// The member that the operand named after the colon: the index of a program in the container,
  /// or size() when it holds none of that name.
  std::size_t namedMember() const { return named_; }

  std::size_t size() const { return container_->members().size(); }
  /// The name of the header line and of the messages: the image as given, a colon, the member's text.
  std::string shownName(std::size_t index) const;
  /// Where the member's listing files go, less their extension: the output folder or the image's, and
  /// the member's file name.
  std::string listingStem(std::size_t index) const;
  /// The member's program file; a member that cannot be read whole ends in RunError("Bad record number:
  /// ...").
  std::string program(std::size_t index) const { return container_->program(index); }

 private:
  ContainerOperand() = default;
  void open(FileSystem& files, ContainerFormat format, std::string_view outputDir);

  std::string image_;
  std::string folder_;
  // Held on the heap, so that the readers' views of them stay where they are when this moves.
  std::unique_ptr<std::string> bytes_;
  std::unique_ptr<Container> container_;
  std::vector<std::string> fileNames_;
  std::size_t named_ = 0;
};

}  // namespace lumvane
