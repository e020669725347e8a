/// A listing file with its buffer: closing writes out what is buffered, then closes the file.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "io/byte_sink.h"
#include "io/file_system.h"
#include "io/output_buffer.h"

namespace lumvane {

/// One kept for the listings of many programs, each opened in turn, keeps its buffer for all of them:
/// making and freeing the buffer for each file would cost a small program's listing more than
/// writing it does.
class BufferedFile : private ByteSink {
 public:
  BufferedFile() = default;
  explicit BufferedFile(std::unique_ptr<ListingFile> file) : BufferedFile() { open(std::move(file)); }
  /// A file still open is closed with what it holds; a failure then changes nothing.
  ~BufferedFile() noexcept override { abandon(); }

  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  /// Writes go to `file`, just created, from now on; the file open before, if any, is closed first
  /// as by abandon().
  void open(std::unique_ptr<ListingFile> file);
  bool isOpen() const { return file_ != nullptr; }

  /// Only while a file is open.
  OutputBuffer& out() { return *buffer_; }

  /// Writes out the buffer and closes the file, reporting a failure as RunError; the file is closed
  /// and let go even when the write fails, and the buffer is empty. Does nothing when none is open.
  void close();
  /// As close(), a failure dropped: for a run that has failed already, whose report has been given.
  void abandon() noexcept;

 private:
  void writeBytes(std::string_view bytes) override { file_->writeBytes(bytes); }

  std::unique_ptr<ListingFile> file_;
  // Made with the first file: a listing that is not asked for costs nothing.
  std::optional<OutputBuffer> buffer_;
};

}  // namespace lumvane
