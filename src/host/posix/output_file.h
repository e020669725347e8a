/// A listing file open for writing; owns its descriptor and closes it once.
#pragma once

#include <string_view>

#include "io/file_system.h"

namespace lumvane {

class OutputFile : public ListingFile {
 public:
  /// Takes over `descriptor`, a file open for writing, which it closes.
  explicit OutputFile(int descriptor) noexcept : fd_(descriptor) {}
  ~OutputFile() noexcept override;

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void writeBytes(std::string_view bytes) override;
  void close() override;

 private:
  int fd_ = -1;
};

}  // namespace lumvane
