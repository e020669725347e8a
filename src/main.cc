// Wires the real terminal and file system to the run.
#include "platform/fd_io.h"
#include "platform/fd_source.h"
#include "platform/posix_file_system.h"
#include "platform/terminal_guard.h"
#include "platform/text_console.h"
#include "run/run_driver.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

}  // namespace

int main() {
  TerminalGuard terminal(kStandardInput, kStandardOutput);
  FdSource keyboard(kStandardInput);
  FdSink screen(kStandardOutput, FaultSite::kConsoleOutput);
  TextConsole console(screen, keyboard, terminal);
  PosixFileSystem files;
  return runLumvane(console, files);
}
