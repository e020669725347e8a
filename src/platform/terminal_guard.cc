#include "platform/terminal_guard.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// How a signal whose default is to end the process is met once the terminal is ours.
enum class Ending {
  kRaiseAgain,  // sent, or raised by the program itself: given back, then raised again
  kFault,       // met as a fault too: given back, then the faulting instruction runs again
};

struct EndingSignal {
  int number;
  Ending ending;
};

// SIGPIPE and SIGXFSZ are not here: they are ignored, so that a write they would stop fails and is
// reported. SIGTERM, SIGHUP and SIGINT are met here only when no SignalWatch notes them.
constexpr EndingSignal kEndingSignals[] = {
    {SIGTERM, Ending::kRaiseAgain},   {SIGHUP, Ending::kRaiseAgain},  {SIGINT, Ending::kRaiseAgain},
    {SIGQUIT, Ending::kRaiseAgain},   {SIGUSR1, Ending::kRaiseAgain}, {SIGUSR2, Ending::kRaiseAgain},
    {SIGALRM, Ending::kRaiseAgain},   {SIGVTALRM, Ending::kRaiseAgain}, {SIGPROF, Ending::kRaiseAgain},
    {SIGXCPU, Ending::kRaiseAgain},   {SIGSYS, Ending::kRaiseAgain},  {SIGTRAP, Ending::kRaiseAgain},
    {SIGABRT, Ending::kRaiseAgain},   {SIGIO, Ending::kRaiseAgain},
#ifdef SIGPWR
    {SIGPWR, Ending::kRaiseAgain},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Ending::kRaiseAgain},
#endif
    {SIGSEGV, Ending::kFault},        {SIGBUS, Ending::kFault},       {SIGILL, Ending::kFault},
    {SIGFPE, Ending::kFault},
};

// Room to give the terminal back after a stack overflow, when the stack itself has none left.
alignas(16) char gSignalStack[64 * 1024];

// Bounded: each pass writes something, waits a little for a terminal that is not ready (a
// non-blocking one), or counts a refusal; the loop gives up after a few refusals. Async-signal-safe.
void writeFully(int fd, const char* bytes, std::size_t size) noexcept {
  constexpr int kRefusals = 8;
  constexpr int kReadyWaitMs = 250;
  for (int refusals = 0; size > 0 && refusals < kRefusals;) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    ++refusals;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, kReadyWaitMs);
    }
  }
}

// Async-signal-safe: only write(2), poll(2) and tcsetattr(3), and it runs at most once.
void restoreTerminal() noexcept {
  if (!gRestoreDue.exchange(false)) return;
  const int savedErrno = errno;
  if (gSaved.screenChanged) {
    writeFully(gSaved.outputFd, gSaved.leaveSequence, gSaved.leaveSize);
  }
  if (gSaved.modesChanged) {
    // TCSANOW: the modes changed touch input only, and waiting for the output to drain would hang
    // on a terminal that has stopped reading.
    for (int attempt = 0; attempt < 8; ++attempt) {
      if (::tcsetattr(gSaved.inputFd, TCSANOW, &gSaved.modes) == 0 || errno != EINTR) break;
    }
  }
  errno = savedErrno;
}

void restoreAtExit() { restoreTerminal(); }

bool isFault(int number) {
  for (const EndingSignal& entry : kEndingSignals) {
    if (entry.number == number) return entry.ending == Ending::kFault;
  }
  return false;
}

void onEndingSignal(int number, siginfo_t* info, void*) {
  restoreTerminal();
  const int savedErrno = errno;
  ::signal(number, SIG_DFL);
  // A fault raised by the processor comes back when the instruction runs again, now with the default
  // action; one sent by a process is sent again. Either way it is held back until this handler returns.
  if (!(isFault(number) && info != nullptr && info->si_code > 0)) ::raise(number);
  errno = savedErrno;
}

void useSignalStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours{};
  ours.ss_sp = gSignalStack;
  ours.ss_size = sizeof gSignalStack;
  ::sigaltstack(&ours, nullptr);
}

// Only a signal still at its default action is taken: one that is ignored stays ignored, and one with
// a handler of its own (a SignalWatch's, a sanitizer's) keeps it. It is taken first and given back
// when it was not at its default, which costs one call a signal rather than two.
void handleIfDefault(int number, const struct sigaction& action) {
  struct sigaction previous {};
  if (::sigaction(number, &action, &previous) != 0) return;
  if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) ::sigaction(number, &previous, nullptr);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restoreAtExit);
  useSignalStack();
  struct sigaction action {};
  action.sa_sigaction = onEndingSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // One handler at a time, so that the terminal is given back by one of them, whole.
  sigfillset(&action.sa_mask);
  for (const EndingSignal& entry : kEndingSignals) handleIfDefault(entry.number, action);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) handleIfDefault(number, action);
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
  // Streams alone have nothing to give back, and are spared the handlers.
  if (inputTerminal_ || outputTerminal_) installHandlers();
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
