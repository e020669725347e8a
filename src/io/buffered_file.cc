#include "io/buffered_file.h"

namespace lumvane {

BufferedFile::~BufferedFile() noexcept {
  try {
    close();
  } catch (...) {
    // Only a run that already failed gets here with a file open; its report has been given.
  }
}

void BufferedFile::close() {
  try {
    buffer_.flush();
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

}  // namespace lumvane
