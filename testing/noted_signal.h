/// Which signal a POSIX signal watch would end the run by, found the way the run itself would end.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include "host/posix/signal_watch.h"

namespace lumvane {

/// 0 while nothing is pending; else the signal that ends a child in which `watch` raises it again,
/// or -1 when the child ended some other way.
inline int notedSignal(const SignalWatch& watch) {
  if (!watch.pending()) return 0;
  const pid_t child = ::fork();
  if (child == 0) watch.raiseAgain();
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

}  // namespace lumvane
