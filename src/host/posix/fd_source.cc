#include "host/posix/fd_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/host_error.h"
#include "host/posix/signal_watch.h"
#include "run_error.h"

namespace lumvane {

namespace {

using Clock = std::chrono::steady_clock;

// Each pass waits for the descriptor once; a wait cut short by a signal, or a read that finds the
// bytes gone (a non-blocking descriptor shared with another reader), costs a pass.
constexpr int kPasses = 64;

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::size_t FdSource::readSome(char* buffer, std::size_t capacity, int timeoutMs) {
  if (ended_ || capacity == 0) return 0;
  const bool timed = timeoutMs >= 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timed ? timeoutMs : 0);
  for (int pass = 0; pass < kPasses; ++pass) {
    if (signals_ != nullptr && signals_->pending()) {
      if (!timed) throw ReadInterrupted{};
      return 0;
    }
    // The screen is to be drawn again first; the wait for a person's key goes on afterwards.
    if (!timed && signals_ != nullptr && signals_->terminalChanged()) return 0;
    pollfd ready{fd_, POLLIN, 0};
    const int wait = timed ? millisecondsUntil(deadline) : -1;
    const int count = signals_ != nullptr ? signals_->poll(&ready, 1, wait,
                                                           timed ? SignalWatch::TerminalNews::kIgnore
                                                                 : SignalWatch::TerminalNews::kWake)
                                          : ::poll(&ready, 1, wait);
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
    // Interrupted, or not ready after all on a non-blocking descriptor: wait again.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    throw RunError(hostErrorMessage(errno, FileAccess::kRead), FaultSite::kConsoleInput);
  }
  return 0;
}

}  // namespace lumvane
