// Wires the real terminal and file system to the run: the dialogue, or the command line's run.
#include <cstdlib>

#include "console/text_console.h"
#include "host/command_line_host.h"
#include "host/posix/fd_io.h"
#include "host/posix/fd_source.h"
#include "host/posix/posix_file_system.h"
#include "host/posix/terminal_guard.h"
#include "host/signal_watch.h"
#include "host/stream_identity.h"
#include "run/command_line_run.h"
#include "run/run_driver.h"

namespace lumvane {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

int listFromCommandLine(const std::vector<std::string>& arguments, const TerminalGuard& terminal,
                        const SignalWatch& signals) {
  FdSink output(kStandardOutput, FaultSite::kConsoleOutput, &signals);
  FdSink errors(kStandardError, FaultSite::kConsoleOutput);
  FdSource input(kStandardInput, &signals);
  PosixFileSystem files;
  CommandLineHost host;
  host.standardOutput = &output;
  host.standardError = &errors;
  host.standardInput = &input;
  host.files = &files;
  host.outputIsTerminal = terminal.outputIsTerminal();
  host.errorIsTerminal = isTerminal(kStandardError);
  host.errorColumns = terminalColumns(kStandardError);
  const char* noColor = std::getenv("NO_COLOR");
  host.noColor = noColor != nullptr && noColor[0] != '\0';
  host.signals = &signals;
  return runCommandLine(arguments, host);
}

}  // namespace

}  // namespace lumvane

using namespace lumvane;

int main(int argc, char** argv) {
  TerminalGuard terminal(kStandardInput, kStandardOutput);
  SignalWatch signals(terminal);
  const std::vector<std::string> arguments = programArguments(argc, argv);
  if (!arguments.empty()) {
    endQuietlyWhenOutputCloses();
    const int status = listFromCommandLine(arguments, terminal, signals);
    if (signals.pending()) signals.raiseAgain();
    return status;
  }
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
