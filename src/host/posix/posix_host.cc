#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/text_console.h"
#include "host/host.h"
#include "host/posix/fd_io.h"
#include "host/posix/fd_source.h"
#include "host/posix/posix_file_system.h"
#include "host/posix/signal_watch.h"
#include "host/posix/terminal_guard.h"
#include "host/stream_identity.h"

namespace lumvane {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// A closed standard stream would be the first descriptor that the next open takes: a listing file
// would become standard error, and the report would be written into it. Each one closed is held by
// the null device, opened for reading only, so that it still acts as a closed one: standard input has
// ended, and a write to standard output or error fails as before. The null device takes the lowest
// free descriptor, and the lower ones are open already when it is opened.
void holdClosedStandardStreams() noexcept {
  for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY | O_NOCTTY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

// The terminal on standard input and output, the files through POSIX calls. Declared in the order in
// which each is needed, so that each goes before what it leans on.
class PosixHost final : public Host {
 public:
  PosixHost()
      : terminal_(kStandardInput, kStandardOutput),
        signals_(terminal_),
        keyboard_(kStandardInput, &signals_),
        screen_(kStandardOutput, FaultSite::kConsoleOutput, &signals_),
        console_(screen_, keyboard_, terminal_),
        files_(&signals_, terminal_.inputIsTerminal() ? kStandardInput : -1),
        standardError_(kStandardError, FaultSite::kConsoleOutput),
        errorIsScreen_(sameOpenFile(kStandardError, kStandardOutput)) {
    // What is written to standard output must not also be written as a listing.
    files_.neverWrite(kStandardOutput);
  }

  Console& console() override { return console_; }
  FileSystem& files() override { return files_; }
  ByteSink& standardError() override { return standardError_; }
  bool standardErrorIsScreen() const override { return errorIsScreen_; }
  const StopSignal& stop() const override { return signals_; }
  ByteSink& standardOutput() override { return screen_; }
  ByteSource& standardInput() override { return keyboard_; }
  bool standardOutputIsTerminal() const override { return terminal_.outputIsTerminal(); }

  void endByStop() noexcept override {
    if (signals_.pending()) signals_.raiseAgain();
  }

 private:
  TerminalGuard terminal_;
  SignalWatch signals_;
  FdSource keyboard_;
  FdSink screen_;
  TextConsole console_;
  PosixFileSystem files_;
  FdSink standardError_;
  bool errorIsScreen_;
};

}  // namespace

int runOnHost(int (*run)(Host& host)) {
  holdClosedStandardStreams();
  PosixHost host;
  return run(host);
}

}  // namespace lumvane
