#include "host/posix/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/signal_watch.h"
#include "io/write_until_stopped.h"

namespace lumvane {

namespace {

// Waits until `fd` takes bytes again; returns early when a signal arrives, and with `signals`, when
// one asks the run to end.
void waitForRoom(int fd, FaultSite site, const SignalWatch* signals) {
  pollfd ready{fd, POLLOUT, 0};
  const int count = signals != nullptr ? signals->poll(&ready, 1, -1) : ::poll(&ready, 1, -1);
  if (count < 0) {
    if (errno == EINTR) return;
    throw RunError(hostErrorMessage(errno, FileAccess::kWrite), site);
  }
  if ((ready.revents & POLLNVAL) != 0) throw RunError(hostErrorMessage(EBADF, FileAccess::kWrite), site);
  // Ready, or failed (POLLERR, POLLHUP): the next write tells which.
}

// One write(2), or one wait: for room, or for the terminal given back for a stop, whose bytes wait
// until the run has it again. A wait lasts only as long as the reader takes to read.
WriteStep writeOnce(int fd, std::string_view bytes, FaultSite site, const SignalWatch* signals) {
  if (signals != nullptr && signals->terminalAway()) {
    waitForRoom(fd, site, signals);
    return {0, true};
  }
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  if (written >= 0) return {static_cast<std::size_t>(written), false};
  const int error = errno;
  if (error == EAGAIN || error == EWOULDBLOCK) waitForRoom(fd, site, signals);
  // A terminal that hangs up fails its writes with the hang-up's signal on the way.
  const bool signalled = signals != nullptr && signals->pending();
  if (error == EINTR || error == EAGAIN || error == EWOULDBLOCK || signalled) return {0, true};
  throw RunError(hostErrorMessage(error, FileAccess::kWrite), site);
}

void writeUntilSignalled(int fd, std::string_view bytes, FaultSite site, const SignalWatch* signals) {
  writeUntilStopped(bytes, site, signals,
                    [&](std::string_view rest) { return writeOnce(fd, rest, site, signals); });
}

}  // namespace

void writeAll(int fd, std::string_view bytes, FaultSite site) {
  writeUntilSignalled(fd, bytes, site, nullptr);
}

void FdSink::writeBytes(std::string_view bytes) { writeUntilSignalled(fd_, bytes, site_, signals_); }

}  // namespace lumvane
