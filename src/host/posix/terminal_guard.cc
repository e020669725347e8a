#include "host/posix/terminal_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/terminal_codes.h"
#include "run_error.h"

namespace lumvane {

namespace codes = terminal_codes;

namespace {

// What the process has changed, kept where a signal handler can reach it.
struct SavedState {
  int inputFd = -1;
  int outputFd = -1;
  // The terminal whose foreground tells whether the run may touch it.
  int controlFd = -1;
  bool modesChanged = false;
  bool screenChanged = false;
  termios modes{};
  termios raw{};
  // Built before anything is changed, so that a signal handler only has to write them.
  char leaveSequence[32] = {};
  std::size_t leaveSize = 0;
  char enterSequence[48] = {};
  std::size_t enterSize = 0;
};

// Whose the terminal is. The one rule: kTaken, and only kTaken, means that the terminal holds what the
// run changed (raw keys, the program's screen) and that it is still to be given back. Every change away
// from kTaken gives it back, wherever job control has left the run (stopped, continued in the
// background, without a controlling terminal), so every way out finds either kTaken, and gives back, or
// nothing left to do. Each change is made by whoever swaps the state first: the run's own code or one
// handler.
enum State : int {
  kGivenBack,  // as it was before the run, with nothing left to restore
  kTaken,      // raw keys and the program's screen, to be given back
  kAway,       // given back for a stop, to be taken again in the foreground
};

SavedState gSaved;
std::atomic<int> gState{kGivenBack};
// Notes for the console, taken by takeChanges.
std::atomic<bool> gResized{false};
std::atomic<bool> gTakenAgain{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the state is shared with signal handlers");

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
    {SIGTERM, Ending::kRaiseAgain},   {SIGHUP, Ending::kRaiseAgain},    {SIGINT, Ending::kRaiseAgain},
    {SIGQUIT, Ending::kRaiseAgain},   {SIGUSR1, Ending::kRaiseAgain},   {SIGUSR2, Ending::kRaiseAgain},
    {SIGALRM, Ending::kRaiseAgain},   {SIGVTALRM, Ending::kRaiseAgain}, {SIGPROF, Ending::kRaiseAgain},
    {SIGXCPU, Ending::kRaiseAgain},   {SIGSYS, Ending::kRaiseAgain},    {SIGTRAP, Ending::kRaiseAgain},
    {SIGABRT, Ending::kRaiseAgain},   {SIGIO, Ending::kRaiseAgain},
#ifdef SIGPWR
    {SIGPWR, Ending::kRaiseAgain},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Ending::kRaiseAgain},
#endif
    {SIGSEGV, Ending::kFault},        {SIGBUS, Ending::kFault},         {SIGILL, Ending::kFault},
    {SIGFPE, Ending::kFault},
};

// Room to give the terminal back after a stack overflow, when the stack itself has none left.
alignas(16) char gSignalStack[64 * 1024];

// A way out must end even when the terminal takes no output: suspended (XOFF, Scroll Lock,
// tcflow), or read by nothing (a stalled link). So the terminal is written without blocking, its
// descriptor's own flags put back afterwards, and what it has not taken within `waitMs` is dropped.
constexpr int kWayOutWaitMs = 200;
// At the start a terminal that is merely slow is given longer: without its set-up the screen is wrong.
constexpr int kSetUpWaitMs = 1000;

int millisecondsSince(const timespec& start) noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// Bounded: each pass writes something, waits for room until the time is up, or ends; a pass cut short
// by a signal counts too. Async-signal-safe.
void writeBounded(int fd, const char* bytes, std::size_t size, int waitMs) noexcept {
  constexpr int kPasses = 64;
  const int flags = ::fcntl(fd, F_GETFL);
  const bool madeNonBlocking =
      flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (int pass = 0; size > 0 && pass < kPasses; ++pass) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    const int left = waitMs - millisecondsSince(start);
    if (left <= 0) break;
    pollfd ready{fd, POLLOUT, 0};
    ::poll(&ready, 1, left);
  }
  if (madeNonBlocking) ::fcntl(fd, F_SETFL, flags);
}

// TCSANOW: the modes changed touch input only, and waiting for the output to drain would hang on a
// terminal that has stopped reading. Async-signal-safe.
void setModes(const termios& modes) noexcept {
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (::tcsetattr(gSaved.inputFd, TCSANOW, &modes) == 0 || errno != EINTR) break;
  }
}

// The modes that raw keys change.
constexpr tcflag_t kRawLocalModes = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t kRawInputModes = ICRNL | INLCR | IGNCR | IXON;

// True unless someone else has set modes of their own since the run took the terminal: a shell puts
// its own back when its job stops, and a line editor of the shell may be reading with them now.
// Async-signal-safe.
bool holdsRawModes() noexcept {
  termios now{};
  if (::tcgetattr(gSaved.inputFd, &now) != 0) return true;
  const termios& raw = gSaved.raw;
  return (now.c_lflag & kRawLocalModes) == (raw.c_lflag & kRawLocalModes) &&
         (now.c_iflag & kRawInputModes) == (raw.c_iflag & kRawInputModes) &&
         now.c_cc[VMIN] == raw.c_cc[VMIN] && now.c_cc[VTIME] == raw.c_cc[VTIME];
}

// The settings first, as they never wait for the terminal's output; then the screen, as far as the
// terminal takes it in a moment. SIGTTOU is held back meanwhile, so that a run in the background (a
// SIGSTOP followed by `bg`) gives the terminal back too rather than being stopped by it.
// Async-signal-safe: only sigprocmask, tcgetattr, tcsetattr, fcntl, write, poll and clock_gettime.
void giveBack() noexcept {
  sigset_t output;
  sigemptyset(&output);
  sigaddset(&output, SIGTTOU);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &output, &before);
  if (gSaved.modesChanged && holdsRawModes()) setModes(gSaved.modes);
  if (gSaved.screenChanged)
    writeBounded(gSaved.outputFd, gSaved.leaveSequence, gSaved.leaveSize, kWayOutWaitMs);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void takeAgain() noexcept {
  if (gSaved.modesChanged) setModes(gSaved.raw);
  if (gSaved.screenChanged)
    writeBounded(gSaved.outputFd, gSaved.enterSequence, gSaved.enterSize, kWayOutWaitMs);
}

// Whether the run may use the terminal. In the background, changing the settings would stop the run
// (SIGTTOU) and its screen would be drawn over the shell's. A terminal that is not the run's
// controlling terminal (the run started by setsid, or handed a terminal of another session) has no
// foreground the run could wait for: tcgetpgrp fails, and the terminal is the run's to use.
// Async-signal-safe.
bool inForeground() noexcept {
  const pid_t foreground = ::tcgetpgrp(gSaved.controlFd);
  return foreground <= 0 || foreground == ::getpgrp();
}

// For good, at the end of the run: gives back at most once, and nothing when the terminal is not
// taken (a stop, or a continue in the background, has given it back already). Async-signal-safe.
void restoreTerminal() noexcept {
  if (gState.exchange(kGivenBack) != kTaken) return;
  const int savedErrno = errno;
  giveBack();
  errno = savedErrno;
}

// SIGTSTP: the terminal is given back first, then the run stops as the signal's default action
// would. A run whose process group no shell could continue is not stopped by it (the system drops
// the signal), and takes the terminal again at once.
void onStop(int) {
  const int savedErrno = errno;
  int expected = kTaken;
  if (gState.compare_exchange_strong(expected, kAway)) giveBack();
  struct sigaction ours {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  // Here after SIGCONT, whose handler runs as soon as this one returns, or at once when no stop came.
  ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  sigset_t waiting;
  sigemptyset(&waiting);
  if (::sigpending(&waiting) == 0 && sigismember(&waiting, SIGCONT) == 0) {
    expected = kAway;
    if (inForeground() && gState.compare_exchange_strong(expected, kTaken)) {
      takeAgain();
      gTakenAgain = true;
    }
  }
  errno = savedErrno;
}

// SIGCONT, after a stop by SIGTSTP or by SIGSTOP (which cannot be met, gives nothing back, and after
// which the shell may have put its own settings back): in the foreground the terminal is taken again.
// In the background it is given back now if the stop did not, and stays away until the shell's `fg`
// makes the run the foreground (see reclaim).
void onContinue(int) {
  const int savedErrno = errno;
  int state = gState.load();
  if (state != kGivenBack) {
    if (inForeground()) {
      if (gState.compare_exchange_strong(state, kTaken)) {
        takeAgain();
        gTakenAgain = true;
      }
    } else if (state == kTaken && gState.compare_exchange_strong(state, kAway)) {
      giveBack();
    }
  }
  errno = savedErrno;
}

void onResize(int) { gResized = true; }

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
  if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL)
    ::sigaction(number, &previous, nullptr);
}

// The signals of job control and of the window, which leave the process running.
struct KeptSignal {
  int number;
  void (*handler)(int);
};

constexpr KeptSignal kKeptSignals[] = {
    {SIGTSTP, onStop},
    {SIGCONT, onContinue},
    {SIGWINCH, onResize},
};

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
  // SA_RESTART: a read or write cut short by one of these goes on by itself; a wait (poll) still ends,
  // which is how a wait for a key learns of them.
  struct sigaction kept {};
  kept.sa_flags = SA_RESTART | SA_ONSTACK;
  sigfillset(&kept.sa_mask);
  for (const KeptSignal& entry : kKeptSignals) {
    kept.sa_handler = entry.handler;
    handleIfDefault(entry.number, kept);
  }
}

// Holds the job control signals back while the run changes the terminal itself, so that a stop
// never comes halfway through; one that came meanwhile is met as the block ends.
class KeptSignalsHeld {
 public:
  KeptSignalsHeld() {
    sigset_t kept;
    sigemptyset(&kept);
    for (const KeptSignal& entry : kKeptSignals) sigaddset(&kept, entry.number);
    ::pthread_sigmask(SIG_BLOCK, &kept, &before_);
  }
  ~KeptSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  KeptSignalsHeld(const KeptSignalsHeld&) = delete;
  KeptSignalsHeld& operator=(const KeptSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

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
  gState = kGivenBack;
  gResized = false;
  gTakenAgain = false;
  // Streams alone have nothing to take or give back, and are spared the handlers.
  if (!inputTerminal_ && !outputTerminal_) return;
  const KeptSignalsHeld held;
  gSaved = SavedState{};
  gSaved.inputFd = inputFd_;
  gSaved.outputFd = outputFd_;
  gSaved.controlFd = inputTerminal_ ? inputFd_ : outputFd_;
  std::string leaveSequence(codes::kResetAttributes);
  leaveSequence += codes::kShowCursor;
  leaveSequence += codes::kLeaveAlternateScreen;
  gSaved.leaveSize = leaveSequence.copy(gSaved.leaveSequence, sizeof gSaved.leaveSequence);
  std::string setUp(codes::kEnterAlternateScreen);
  setUp += codes::kSgrStart;
  setUp += std::to_string(codes::kBlackBackgroundSgr);
  setUp += ';';
  setUp += std::to_string(codes::kForegroundSgr[15]);
  setUp += codes::kSgrEnd;
  setUp += codes::kClearScreen;
  setUp += codes::kCursorHome;
  gSaved.enterSize = setUp.copy(gSaved.enterSequence, sizeof gSaved.enterSequence);
  if (inputTerminal_) {
    if (::tcgetattr(inputFd_, &gSaved.modes) != 0) failSetUp();
    termios& raw = gSaved.raw;
    raw = gSaved.modes;
    // Keys arrive one by one, unechoed, Enter as 13 and Ctrl+C as the character 3.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
  }
  installHandlers();
  gState = kTaken;
  if (inputTerminal_) {
    gSaved.modesChanged = true;
    if (::tcsetattr(inputFd_, TCSANOW, &gSaved.raw) != 0) {
      leave();
      failSetUp();
    }
  }
  if (outputTerminal_) {
    gSaved.screenChanged = true;
    writeBounded(outputFd_, gSaved.enterSequence, gSaved.enterSize, kSetUpWaitMs);
  }
}

int TerminalGuard::rows() const {
  winsize size{};
  if (!outputTerminal_ || ::ioctl(outputFd_, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

TerminalChanges TerminalGuard::takeChanges() noexcept {
  TerminalChanges changes;
  changes.resized = gResized.exchange(false);
  changes.takenAgain = gTakenAgain.exchange(false);
  return changes;
}

bool TerminalGuard::changed() const noexcept { return gResized.load() || gTakenAgain.load(); }

bool TerminalGuard::away() const noexcept { return gState.load() == kAway; }

void TerminalGuard::reclaim() noexcept {
  if (gState.load() != kAway) return;
  const KeptSignalsHeld held;
  int expected = kAway;
  if (inForeground() && gState.compare_exchange_strong(expected, kTaken)) {
    takeAgain();
    gTakenAgain = true;
  }
}

void TerminalGuard::leave() noexcept { restoreTerminal(); }

}  // namespace lumvane
