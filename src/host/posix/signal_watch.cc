#include "host/posix/signal_watch.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace lumvane {

namespace {

// Asked for by a person or by the system, and worth finishing the line for: a terminal's hang-up,
// a polite end, an interrupt sent from outside (the terminal's own Ctrl+C arrives as a key).
constexpr int kNotedSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr std::size_t kNotedCount = sizeof kNotedSignals / sizeof kNotedSignals[0];

// A run ends within milliseconds of a signal. One that follows the first within this time is the same
// request sent twice: a terminal that closes sends SIGHUP from the shell and again from the system
// when the shell exits. One that comes later finds the run stuck, and ends it.
constexpr long long kRepeatWindowNs = 500LL * 1000 * 1000;

// Kept where the handler can reach it.
volatile std::sig_atomic_t gNoted = 0;
timespec gNotedAt{};
TerminalMode* gTerminal = nullptr;
struct sigaction gPrevious[kNotedCount];
bool gReplaced[kNotedCount] = {};

long long nanosecondsSince(const timespec& then, const timespec& now) {
  return static_cast<long long>(now.tv_sec - then.tv_sec) * 1000LL * 1000 * 1000 +
         (now.tv_nsec - then.tv_nsec);
}

// Async-signal-safe: clock_gettime(2), and for a run that is stuck, the terminal's own restore and raise.
void onNotedSignal(int number) {
  const int savedErrno = errno;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  if (gNoted == 0) {
    gNotedAt = now;
    gNoted = number;
  } else if (nanosecondsSince(gNotedAt, now) >= kRepeatWindowNs) {
    // The signal is held back while this handler runs and takes its default action as soon as the
    // handler returns.
    if (gTerminal != nullptr) gTerminal->leave();
    ::signal(number, SIG_DFL);
    ::raise(number);
  }
  errno = savedErrno;
}

sigset_t notedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kNotedSignals) sigaddset(&set, number);
  return set;
}

// The terminal's own signals, noted by its guard: a continue after a stop, a new window size.
constexpr int kTerminalSignals[] = {SIGCONT, SIGWINCH};

// How often a run that is away looks whether it is in the foreground again: soon enough to seem at
// once after `fg`, seldom enough to cost nothing.
constexpr int kAwayLookMs = 100;

}  // namespace

SignalWatch::SignalWatch(TerminalMode& terminal) : terminal_(terminal) {
  gTerminal = &terminal_;
  gNoted = 0;
  struct sigaction action {};
  action.sa_handler = onNotedSignal;
  // No SA_RESTART: a write or a wait that sleeps is cut short, so the run can see the signal. The
  // three are held back from each other's handler, so the first one noted is the one raised again.
  action.sa_mask = notedSet();
  for (std::size_t i = 0; i < kNotedCount; ++i) {
    gReplaced[i] = false;
    if (::sigaction(kNotedSignals[i], &action, &gPrevious[i]) != 0) continue;
    // Ignored by whoever started the program (nohup, a shell's background job): left ignored.
    if ((gPrevious[i].sa_flags & SA_SIGINFO) == 0 && gPrevious[i].sa_handler == SIG_IGN) {
      ::sigaction(kNotedSignals[i], &gPrevious[i], nullptr);
      continue;
    }
    gReplaced[i] = true;
  }
}

SignalWatch::~SignalWatch() noexcept {
  for (std::size_t i = 0; i < kNotedCount; ++i) {
    if (gReplaced[i]) ::sigaction(kNotedSignals[i], &gPrevious[i], nullptr);
    gReplaced[i] = false;
  }
  gNoted = 0;
  gTerminal = nullptr;
}

bool SignalWatch::pending() const noexcept { return gNoted != 0; }

int SignalWatch::poll(pollfd* descriptors, nfds_t count, int timeoutMs, TerminalNews news) const noexcept {
  const bool wakeForNews = news == TerminalNews::kWake;
  if (terminal_.away()) terminal_.reclaim();
  // A look without a wait can miss nothing: one that comes just after it is seen by the next look.
  if (timeoutMs == 0) {
    if (gNoted == 0 && !(wakeForNews && terminal_.changed()))
      return terminal_.away() ? 0 : ::poll(descriptors, count, 0);
    errno = EINTR;
    return -1;
  }
  // The signals are held back between the look at the notes and the wait, and let in by the wait
  // itself, so one that comes in between ends the wait instead of being missed by it.
  sigset_t held = notedSet();
  for (int number : kTerminalSignals) sigaddset(&held, number);
  sigset_t open;
  ::pthread_sigmask(SIG_BLOCK, &held, &open);
  int result = -1;
  if (gNoted != 0 || (wakeForNews && terminal_.changed())) {
    errno = EINTR;
  } else {
    // Away, the terminal belongs to the shell: a descriptor of it is not even looked at, and the wait
    // is a short one, after which the caller asks again.
    const bool away = terminal_.away();
    if (away && (timeoutMs < 0 || timeoutMs > kAwayLookMs)) timeoutMs = kAwayLookMs;
    timespec limit{};
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
    sigset_t during = open;
    for (int number : kNotedSignals) sigdelset(&during, number);
    for (int number : kTerminalSignals) sigdelset(&during, number);
    result =
        ::ppoll(away ? nullptr : descriptors, away ? 0 : count, timeoutMs < 0 ? nullptr : &limit, &during);
  }
  const int savedErrno = errno;
  ::pthread_sigmask(SIG_SETMASK, &open, nullptr);
  errno = savedErrno;
  return result;
}

void SignalWatch::raiseAgain() const noexcept {
  const int number = gNoted;
  terminal_.leave();
  if (number == 0) std::abort();
  ::signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
  // Not reached: the default action of each noted signal ends the process.
  ::_exit(128 + number);
}

}  // namespace lumvane
