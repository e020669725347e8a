// Wires the real terminal and file system to the run.
#include "platform/fd_io.h"
#include "platform/fd_source.h"
#include "platform/posix_file_system.h"
#include "platform/stream_identity.h"
#include "platform/signal_watch.h"
#include "platform/terminal_guard.h"
#include "platform/text_console.h"
#include "run/run_driver.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

}  // namespace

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
