#include "host/posix/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/signal_watch.h"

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

// Writes until every byte is out, or, with `signals`, until a signal asks the run to end. Each pass
// writes something, waits for room or for the terminal given back for a stop, or ends; a wait lasts only as
// long as the reader takes to read.
void writeUntilSignalled(int fd, std::string_view bytes, FaultSite site, const SignalWatch* signals) {
  while (!bytes.empty()) {
    if (signals != nullptr && signals->pending()) return;
    // Given back for a stop, the terminal is the shell's: the bytes wait until the run has it again.
    if (signals != nullptr && signals->terminalAway()) {
      waitForRoom(fd, site, signals);
      continue;
    }
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) throw RunError("Disk full", site);
    const int error = errno;
    if (error == EINTR) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      waitForRoom(fd, site, signals);
      continue;
    }
    // A terminal that hangs up fails its writes with the hang-up's signal on the way.
    if (signals != nullptr && signals->pending()) return;
    throw RunError(hostErrorMessage(error, FileAccess::kWrite), site);
  }
}

}  // namespace

void writeAll(int fd, std::string_view bytes, FaultSite site) {
  writeUntilSignalled(fd, bytes, site, nullptr);
}

void FdSink::writeBytes(std::string_view bytes) { writeUntilSignalled(fd_, bytes, site_, signals_); }

}  // namespace lumvane
