// Wires the Windows console and file system to the run: the dialogue, or the command line's run.
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "console/text_console.h"
#include "host/command_line_host.h"
#include "host/signal_watch.h"
#include "host/stream_identity.h"
#include "host/win32/win32_console_keys.h"
#include "host/win32/win32_console_mode.h"
#include "host/win32/win32_console_sink.h"
#include "host/win32/win32_file_system.h"
#include "host/win32/win32_handle_io.h"
#include "run/command_line_run.h"
#include "run/run_driver.h"

namespace lumvane {

namespace {

// The C library's numbers for the standard streams, which it keeps on the standard handles.
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

int listFromCommandLine(const std::vector<std::string>& arguments, Win32ConsoleMode& terminal,
                        const SignalWatch& signals) {
  // On the console the colours become its text attributes, the rest goes out as it is.
  std::unique_ptr<ByteSink> output;
  if (terminal.outputIsTerminal()) {
    output = std::make_unique<Win32ConsoleSink>(terminal, &signals);
  } else {
    output =
        std::make_unique<HandleSink>(::GetStdHandle(STD_OUTPUT_HANDLE), FaultSite::kConsoleOutput, &signals);
  }
  HandleSink errors(::GetStdHandle(STD_ERROR_HANDLE), FaultSite::kConsoleOutput);
  HandleSource input(::GetStdHandle(STD_INPUT_HANDLE), &signals);
  Win32FileSystem files;
  CommandLineHost host;
  host.standardOutput = output.get();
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
  // A drive without a disk is reported as an error of the call ("Disk not ready"), not in a box
  // that waits for someone to click it.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  Win32ConsoleMode terminal(input, output);
  SignalWatch signals(terminal);
  const std::vector<std::string> arguments = programArguments(argc, argv);
  if (!arguments.empty()) {
    endQuietlyWhenOutputCloses();
    const int status = listFromCommandLine(arguments, terminal, signals);
    if (signals.pending()) signals.raiseAgain();
    return status;
  }
  // The console is read as key records and written through its own calls; a pipe, a file or a
  // device as bytes.
  std::unique_ptr<ByteSource> keyboard;
  if (terminal.inputIsTerminal()) {
    keyboard = std::make_unique<Win32ConsoleKeys>(terminal, &signals);
  } else {
    keyboard = std::make_unique<HandleSource>(input, &signals);
  }
  std::unique_ptr<ByteSink> screen;
  if (terminal.outputIsTerminal()) {
    screen = std::make_unique<Win32ConsoleSink>(terminal, &signals);
  } else {
    screen = std::make_unique<HandleSink>(output, FaultSite::kConsoleOutput, &signals);
  }
  TextConsole console(*screen, *keyboard, terminal);
  Win32FileSystem files;
  HandleSink standardError(::GetStdHandle(STD_ERROR_HANDLE), FaultSite::kConsoleOutput);
  const ErrorOutput errors{&standardError, !sameOpenFile(kStandardError, kStandardOutput)};
  const int status = runLumvane(console, files, errors, &signals);
  // However the run ended, with its files closed by now: a request to end it ends it.
  if (signals.pending()) signals.raiseAgain();
  return status;
}
