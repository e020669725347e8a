#include "host/posix/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/posix/fd_io.h"

namespace lumvane {

OutputFile::~OutputFile() noexcept {
  if (fd_ >= 0) ::close(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void OutputFile::writeBytes(std::string_view bytes) {
  if (fd_ < 0) throw RunError("Device I/O error", FaultSite::kWriteListing);
  writeAll(fd_, bytes, FaultSite::kWriteListing);
}

void OutputFile::close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  // The descriptor is gone after close(2) whatever it returns, so it is never retried.
  if (::close(fd) != 0 && errno != EINTR) {
    throw RunError(hostErrorMessage(errno, FileAccess::kClose), FaultSite::kCloseListing);
  }
}

}  // namespace lumvane
