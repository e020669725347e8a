#include "io/buffered_file.h"

#include <utility>

namespace lumvane {

void BufferedFile::open(std::unique_ptr<ListingFile> file) {
  abandon();
  if (!buffer_) buffer_.emplace(static_cast<ByteSink&>(*this));
  file_ = std::move(file);
}

void BufferedFile::close() {
  if (!file_) return;
  try {
    buffer_->flush();
  } catch (...) {
    // The write's failure is the one to report; the file is closed all the same.
    try {
      file_->close();
    } catch (...) {
    }
    file_.reset();
    throw;
  }
  // Let go however the close ends: a file that failed to close is not written again.
  const std::unique_ptr<ListingFile> file = std::move(file_);
  file->close();
}

void BufferedFile::abandon() noexcept {
  try {
    close();
  } catch (...) {
    // Only a run that already failed gets here with a file open; its report has been given.
  }
}

}  // namespace lumvane
