// Wires the real terminal and file system to the run.
#include "console/text_console.h"
#include "host/posix/fd_io.h"
#include "host/posix/fd_source.h"
#include "host/posix/posix_file_system.h"
#include "host/posix/terminal_guard.h"
#include "host/signal_watch.h"
#include "host/stream_identity.h"
#include "run/run_driver.h"

namespace lumvane {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

}  // namespace

}  // namespace lumvane

using namespace lumvane;

int main() {
  TerminalGuard terminal(kStandardInput, kStandardOutput);
  SignalWatch signals(terminal);
  FdSource keyboard(kStandardInput, &signals);
  FdSink screen(kStandardOutput, FaultSite::kConsoleOutput, &signals);
  TextConsole console(screen, keyboard, terminal);
  PosixFileSystem files;
  FdSink standardError(kStandardError, FaultSite::kConsoleOutput);
  const ErrorOutput errors{&standardError, !sameOpenFile(kStandardError, kStandardOutput)};
  const int status = runLumvane(console, files, errors, &signals);
  // However the run ended, with its files closed by now: a signal that asked it to end ends it.
  if (signals.pending()) signals.raiseAgain();
  return status;
}
