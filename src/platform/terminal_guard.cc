#include "platform/terminal_guard.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "run_error.h"
#include "platform/terminal_codes.h"

namespace codes = terminal_codes;

namespace {

// What the process has changed, kept where a signal handler can reach it.
struct SavedState {
  int inputFd = -1;
  int outputFd = -1;
  bool modesChanged = false;
  bool screenChanged = false;
  termios modes{};
  // Built before anything is changed, so that a signal handler only has to write it.
  char leaveSequence[32] = {};
  std::size_t leaveSize = 0;
};

SavedState gSaved;
std::atomic<bool> gRestoreDue{false};

constexpr int kTerminatingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void writeFully(int fd, const char* bytes, std::size_t size) noexcept {
  // Bounded: each pass writes something, or the loop gives up after a few refusals.
  for (int refusals = 0; size > 0 && refusals < 8;) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else {
      ++refusals;
    }
  }
}

// Async-signal-safe: only write(2) and tcsetattr(3), and it runs at most once.
void restoreTerminal() noexcept {
  if (!gRestoreDue.exchange(false)) return;
  if (gSaved.screenChanged) {
    writeFully(gSaved.outputFd, gSaved.leaveSequence, gSaved.leaveSize);
  }
  if (gSaved.modesChanged) ::tcsetattr(gSaved.inputFd, TCSADRAIN, &gSaved.modes);
}

void restoreAtExit() { restoreTerminal(); }

void onTerminatingSignal(int signalNumber) {
  restoreTerminal();
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restoreAtExit);
  struct sigaction action {};
  action.sa_handler = onTerminatingSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kTerminatingSignals) ::sigaction(signalNumber, &action, nullptr);
}

bool terminalShowsColour() {
  const char* term = std::getenv("TERM");
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

[[noreturn]] void failSetUp() { throw RunError("Illegal function call", FaultSite::kConsoleSetup); }

}  // namespace

TerminalGuard::TerminalGuard(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputTerminal_(::isatty(inputFd) == 1),
      outputTerminal_(::isatty(outputFd) == 1) {
  // A closed reader of the output or a file size limit is a write error to report, not a death.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

TerminalGuard::~TerminalGuard() noexcept { leave(); }

int TerminalGuard::columns() const {
  winsize size{};
  if (!outputTerminal_ || ::ioctl(outputFd_, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void TerminalGuard::enter() {
  if (outputTerminal_ && !terminalShowsColour()) failSetUp();
  gSaved = SavedState{};
  gSaved.inputFd = inputFd_;
  gSaved.outputFd = outputFd_;
  std::string leaveSequence(codes::kResetAttributes);
  leaveSequence += codes::kShowCursor;
  leaveSequence += codes::kLeaveAlternateScreen;
  gSaved.leaveSize = leaveSequence.copy(gSaved.leaveSequence, sizeof gSaved.leaveSequence);
  termios raw{};
  if (inputTerminal_) {
    if (::tcgetattr(inputFd_, &gSaved.modes) != 0) failSetUp();
    raw = gSaved.modes;
    // Keys arrive one by one, unechoed, Enter as 13 and Ctrl+C as the character 3.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
  }
  installHandlers();
  gRestoreDue = true;
  if (inputTerminal_) {
    gSaved.modesChanged = true;
    if (::tcsetattr(inputFd_, TCSANOW, &raw) != 0) {
      leave();
      failSetUp();
    }
  }
  if (outputTerminal_) {
    gSaved.screenChanged = true;
    std::string setUp(codes::kEnterAlternateScreen);
    setUp += codes::kSgrStart;
    setUp += std::to_string(codes::kBlackBackgroundSgr);
    setUp += ';';
    setUp += std::to_string(codes::kForegroundSgr[15]);
    setUp += codes::kSgrEnd;
    setUp += codes::kClearScreen;
    setUp += codes::kCursorHome;
    writeFully(outputFd_, setUp.data(), setUp.size());
  }
}

void TerminalGuard::leave() noexcept { restoreTerminal(); }
