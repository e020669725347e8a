#include "platform/fd_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_error.h"
#include "run_error.h"

std::size_t FdSource::readSome(char* buffer, std::size_t capacity, int timeoutMs) {
  if (ended_ || capacity == 0) return 0;
  // Bounded: a signal may interrupt the wait, but only a few times in a row before it is a failure.
  for (int attempt = 0; attempt < 64; ++attempt) {
    pollfd ready{fd_, POLLIN, 0};
    const int count = ::poll(&ready, 1, timeoutMs);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw RunError(hostErrorMessage(errno, FileAccess::kRead), FaultSite::kConsoleInput);
    }
    if (count == 0) return 0;
    if ((ready.revents & POLLNVAL) != 0) {
      ended_ = true;
      return 0;
    }
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0 || errno == EIO) {
      // End of file, or the terminal hung up.
      ended_ = true;
      return 0;
    }
    if (errno == EINTR || errno == EAGAIN) continue;
    throw RunError(hostErrorMessage(errno, FileAccess::kRead), FaultSite::kConsoleInput);
  }
  return 0;
}
