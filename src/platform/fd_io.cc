/*
 * Repeats write(2) until every byte is taken or an error is thrown.
 */
#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>

void writeAll(int fd, std::string_view bytes, FaultSite site) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw RunError(hostErrorMessage(errno, FileAccess::kWrite), site);
    }
    // A count of 0 sets no errno to report, and trying again might never end.
    if (written == 0) throw RunError("Disk full", site);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}
