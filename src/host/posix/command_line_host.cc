/*
 * Answers what a command-line run asks of the platform: its arguments, terminals and their width,
 * and a closed output.
 */
#include "host/command_line_host.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lumvane {

std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

int terminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// By the default action, a write to a pipe without readers ends the process.
void endQuietlyWhenOutputCloses() { ::signal(SIGPIPE, SIG_DFL); }

}  // namespace lumvane
