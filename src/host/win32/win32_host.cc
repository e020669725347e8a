#include <windows.h>

#include <memory>

#include "console/text_console.h"
#include "host/host.h"
#include "host/stream_identity.h"
#include "host/win32/signal_watch.h"
#include "host/win32/win32_console_keys.h"
#include "host/win32/win32_console_mode.h"
#include "host/win32/win32_console_sink.h"
#include "host/win32/win32_file_system.h"
#include "host/win32/win32_handle_io.h"

namespace lumvane {

namespace {

// The C library's numbers for the standard streams, which it keeps on the standard handles.
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// The console is read as key records and written through its own calls; a pipe, a file or a device
// as bytes. Declared in the order in which each is needed, so that each goes before what it leans on.
class Win32Host final : public Host {
 public:
  Win32Host()
      : input_(::GetStdHandle(STD_INPUT_HANDLE)),
        output_(::GetStdHandle(STD_OUTPUT_HANDLE)),
        terminal_(input_, output_),
        signals_(terminal_),
        keyboard_(terminal_.inputIsTerminal()
                      ? std::unique_ptr<ByteSource>(std::make_unique<Win32ConsoleKeys>(terminal_, &signals_))
                      : std::make_unique<HandleSource>(input_, &signals_)),
        screen_(terminal_.outputIsTerminal()
                    ? std::unique_ptr<ByteSink>(std::make_unique<Win32ConsoleSink>(terminal_, &signals_))
                    : std::make_unique<HandleSink>(output_, FaultSite::kConsoleOutput, &signals_)),
        console_(*screen_, *keyboard_, terminal_),
        standardError_(::GetStdHandle(STD_ERROR_HANDLE), FaultSite::kConsoleOutput),
        errorIsScreen_(sameOpenFile(kStandardError, kStandardOutput)) {
    // What is written to standard output must not also be written as a listing.
    files_.neverWrite(output_);
  }

  Console& console() override { return console_; }
  FileSystem& files() override { return files_; }
  ByteSink& standardError() override { return standardError_; }
  bool standardErrorIsScreen() const override { return errorIsScreen_; }
  const StopSignal& stop() const override { return signals_; }
  ByteSink& standardOutput() override { return *screen_; }
  ByteSource& standardInput() override { return *keyboard_; }
  bool standardOutputIsTerminal() const override { return terminal_.outputIsTerminal(); }

  void endByStop() noexcept override {
    if (signals_.pending()) signals_.raiseAgain();
  }

 private:
  HANDLE input_;
  HANDLE output_;
  Win32ConsoleMode terminal_;
  SignalWatch signals_;
  std::unique_ptr<ByteSource> keyboard_;
  std::unique_ptr<ByteSink> screen_;
  TextConsole console_;
  Win32FileSystem files_;
  HandleSink standardError_;
  bool errorIsScreen_;
};

}  // namespace

int runOnHost(int (*run)(Host& host)) {
  // A drive without a disk is reported as an error of the call ("Disk not ready"), not in a box
  // that waits for someone to click it.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Windows never gives a file that the run opens the place of a missing standard handle, so one
  // that is missing stays missing: input that has ended, output that cannot be written.
  Win32Host host;
  return run(host);
}

}  // namespace lumvane
