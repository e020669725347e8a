/// A listing file with its buffer: closing writes out what is buffered, then closes the file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/byte_sink.h"
#include "io/file_system.h"
#include "io/output_buffer.h"

namespace lumvane {

/// One kept for the listings of many programs, each created in turn, keeps its buffer and, where the
/// host can open it again, its file for all of them: making and freeing them for each listing would
/// cost a small program more than writing its listing does.
class BufferedFile : private ByteSink {
 public:
  BufferedFile() = default;
  /// A file still open is closed with what it holds; a failure then changes nothing.
  ~BufferedFile() noexcept override { abandon(); }

  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  /// Creates the listing file `name` in `files` (see FileSystem::createListing), which writes go to
  /// from now on; the file open before, if any, is closed first as by abandon().
  void create(FileSystem& files, const std::string& name);
  bool isOpen() const { return open_; }

  /// Only while a file is open.
  OutputBuffer& out() { return *buffer_; }

  /// Writes out the buffer and closes the file, reporting a failure as RunError; the file is closed
  /// even when the write fails, and the buffer is empty. Does nothing when none is open.
  void close();
  /// As close(), a failure dropped: for a run that has failed already, whose report has been given.
  void abandon() noexcept;

 private:
  void writeBytes(std::string_view bytes) override { file_->writeBytes(bytes); }

  // Kept closed between listings, to be opened again.
  std::unique_ptr<ListingFile> file_;
  bool open_ = false;
  // Made with the first file: a listing that is not asked for costs nothing.
  std::optional<OutputBuffer> buffer_;
};

}  // namespace lumvane
