/// A listing file with its buffer: closing writes out what is buffered, then closes the file.
#pragma once

#include <memory>

#include "io/file_system.h"
#include "io/output_buffer.h"

namespace lumvane {

class BufferedFile {
 public:
  explicit BufferedFile(std::unique_ptr<ListingFile> file) : file_(std::move(file)), buffer_(*file_) {}
  /// A file still open is closed with what it holds; a failure then changes nothing.
  ~BufferedFile() noexcept;

  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  OutputBuffer& out() { return buffer_; }

  /// Writes out the buffer and closes the file, reporting a failure as RunError; the file is closed
  /// even when the write fails. Safe to call more than once.
  void close();

 private:
  std::unique_ptr<ListingFile> file_;
  OutputBuffer buffer_;
};

}  // namespace lumvane
