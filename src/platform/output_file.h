/// A listing file open for writing; owns its descriptor and closes it once.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

class OutputFile : public ListingFile {
 public:
  /// Creates `name` or empties it; throws RunError when it cannot be opened for writing.
  explicit OutputFile(const std::string& name);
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
