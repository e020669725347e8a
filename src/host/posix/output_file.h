/// A listing file open for writing; owns its descriptor and closes it once.
#pragma once

#include <string_view>

#include "host/posix/descriptor.h"
#include "io/file_system.h"

namespace lumvane {

class OutputFile final : public ListingFile {
 public:
  /// Takes over `file`, open for writing.
  explicit OutputFile(Descriptor file) noexcept : file_(std::move(file)) {}

  /// Takes over `file` in place of the one before, which is closed by now (if not, it is closed
  /// here): one kept for many listings is made once.
  void reopen(Descriptor file) noexcept { file_ = std::move(file); }

  void writeBytes(std::string_view bytes) override;
  void close() override;

 private:
  Descriptor file_;
};

}  // namespace lumvane
