/// The programs of a T64 tape archive: a header, a directory of fixed-size entries, then the files' bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/container.h"

namespace lumvane {

class TapeArchive : public Container {
 public:
  static constexpr std::size_t kHeaderSize = 64;
  static constexpr std::size_t kEntrySize = 32;

  /// True when `bytes` begin as the writers of tape archives begin them: "C64" and, within the 32
  /// bytes of the signature, the word "tape" ("C64 tape image file", "C64S tape file").
  static bool hasSignature(std::string_view bytes);

  /// `bytes` is the whole file and must outlive this. A header cut short or a directory that runs
  /// past the end of the file is damaged.
  explicit TapeArchive(std::string_view bytes);

  std::string program(std::size_t index) const override;

 private:
  struct Entry {
    std::uint16_t loadAddress;
    std::uint16_t endAddress;
    std::size_t offset;
  };

  std::string_view bytes_;
  std::vector<Entry> entries_;
  // Where every file of the archive starts, programs or not.
  std::vector<std::size_t> fileOffsets_;
};

}  // namespace lumvane
