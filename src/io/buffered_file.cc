#include "io/buffered_file.h"

namespace lumvane {

void BufferedFile::create(FileSystem& files, const std::string& name) {
  abandon();
  if (!buffer_) buffer_.emplace(static_cast<ByteSink&>(*this));
  files.createListingInto(name, file_);
  open_ = true;
}

void BufferedFile::close() {
  if (!open_) return;
  // Closed however the close ends: a failed file is not written again.
  open_ = false;
  try {
    buffer_->flush();
  } catch (...) {
    // The write's failure is the one to report; the file is closed all the same.
    try {
      file_->close();
    } catch (...) {
    }
    throw;
  }
  file_->close();
}

void BufferedFile::abandon() noexcept {
  try {
    close();
  } catch (...) {
    // Only a run that already failed gets here with a file open; its report has been given.
  }
}

}  // namespace lumvane
