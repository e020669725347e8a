/*
 * Raises real signals in the test process and checks how the watch notes them, how its waits end,
 * and how the process dies when it must. A fake terminal counts the calls made to it, and a pipe
 * stands in for the keyboard. A watch has to be alive before a signal is raised, since the default
 * action would end the test process. The cases that do end the process run as death tests in a
 * child.
 */
#include "host/posix/signal_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "testing/fake_terminal_mode.h"
#include "testing/noted_signal.h"
#include "testing/pipe_ends.h"

namespace lumvane {

namespace {

// Says on standard error that the terminal was given back, which a death test can see.
class AnnouncingTerminal : public FakeTerminalMode {
 public:
  // Also called from inside the signal handler when a late signal arrives, so it uses nothing but
  // write(2), which is allowed there.
  void leave() noexcept override {
    static const char kNote[] = "terminal given back\n";
    (void)!::write(2, kNote, sizeof kNote - 1);
  }
};

// Does nothing: only its address matters, to tell whether the handler was put back.
void customHandler(int) {}

// The watch keeps its own list private to its source file, so a signal added there must be added
// here too.
const int kNotedSignals[] = {SIGTERM, SIGHUP, SIGINT};

}  // namespace

TEST(SignalWatch, NotesEachSignalAndGivesNothingBackYet) {
  for (const int signal : kNotedSignals) {
    SCOPED_TRACE(signal);
    // Terminal and watch are new in each round; the end of the watch forgets the signal, so the
    // next round starts with none noted.
    FakeTerminalMode terminal;
    SignalWatch watch(terminal);
    EXPECT_FALSE(watch.pending());
    EXPECT_EQ(0, notedSignal(watch));
    // `raise` returns only after the handler has run, so the note can be looked at straight away.
    ASSERT_EQ(0, ::raise(signal));
    EXPECT_TRUE(watch.pending());
    EXPECT_EQ(signal, notedSignal(watch));
    EXPECT_EQ(0, terminal.leaveCalls);
  }
}

TEST(SignalWatch, PutsBackWhatWasThereAndForgetsTheSignal) {
  struct sigaction custom {};
  custom.sa_handler = customHandler;
  struct sigaction before {};
  // What the process had before is kept, so that the test can leave it as it was.
  ASSERT_EQ(0, ::sigaction(SIGTERM, &custom, &before));
  {
    FakeTerminalMode terminal;
    SignalWatch watch(terminal);
    ::raise(SIGTERM);
    EXPECT_TRUE(watch.pending());
  }
  // One call does both: it restores the first handler and reports in `after` the one that the
  // watch left behind.
  struct sigaction after {};
  ::sigaction(SIGTERM, &before, &after);
  EXPECT_EQ(reinterpret_cast<void*>(customHandler), reinterpret_cast<void*>(after.sa_handler));
  FakeTerminalMode terminal;
  SignalWatch next(terminal);
  // The note is shared by the whole process, so a new watch would start as pending if the old
  // signal were not forgotten.
  EXPECT_FALSE(next.pending());
}

TEST(SignalWatch, SignalIgnoredAtTheStartStaysIgnored) {
  // As nohup leaves SIGHUP, or a shell SIGINT for a job in the background.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(0, ::sigaction(SIGHUP, &ignore, &before));
  {
    FakeTerminalMode terminal;
    SignalWatch watch(terminal);
    ::raise(SIGHUP);
    // The raise had no effect: the watch saw that the signal was ignored and put that back.
    EXPECT_FALSE(watch.pending());
  }
  ::sigaction(SIGHUP, &before, nullptr);
}

TEST(SignalWatch, WaitEndsForASignalThatCameJustBeforeIt) {
  FakeTerminalMode terminal;
  SignalWatch watch(terminal);
  PipeEnds pipe;
  ::raise(SIGTERM);
  pollfd input{pipe.readEnd(), POLLIN, 0};
  const auto start = std::chrono::steady_clock::now();
  // Nothing is ever written to the pipe, so only the signal can end the wait early. The limit
  // makes a missed signal a failure after 3 seconds instead of a test that hangs.
  EXPECT_EQ(-1, watch.poll(&input, 1, 3000));
  EXPECT_EQ(EINTR, errno);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(-1, watch.poll(&input, 1, 0)) << "a look without a wait sees it too";
}

TEST(SignalWatch, WaitWithoutATimeLimitEndsWhenASignalArrives) {
  FakeTerminalMode terminal;
  SignalWatch watch(terminal);
  PipeEnds pipe;
  // The signal is sent to this very thread. One sent to the process could be handled on the
  // sender's thread and leave the wait asleep.
  const pthread_t waiter = ::pthread_self();
  std::atomic<bool> returned{false};
  std::thread sender([&] {
    ::poll(nullptr, 0, 30);
    ::pthread_kill(waiter, SIGHUP);
    // Should the wait sleep through the signal, a byte ends it, and the checks below fail.
    for (int slice = 0; slice < 200 && !returned; ++slice) ::poll(nullptr, 0, 10);
    if (!returned) (void)!::write(pipe.writeEnd(), "x", 1);
  });
  pollfd input{pipe.readEnd(), POLLIN, 0};
  const int result = watch.poll(&input, 1, -1);
  // Copied at once, because the join and the checks may change errno.
  const int error = errno;
  // Stops the sender's slices, 200 of 10 ms at most, before it writes the byte.
  returned = true;
  sender.join();
  EXPECT_EQ(-1, result);
  EXPECT_EQ(EINTR, error);
  EXPECT_EQ(SIGHUP, notedSignal(watch));
}

TEST(SignalWatch, WaitReportsReadyDescriptorsWhenNoSignalCame) {
  FakeTerminalMode terminal;
  SignalWatch watch(terminal);
  PipeEnds pipe;
  pollfd input{pipe.readEnd(), POLLIN, 0};
  EXPECT_EQ(0, watch.poll(&input, 1, 10));
  ASSERT_EQ(1, ::write(pipe.writeEnd(), "x", 1));
  EXPECT_EQ(1, watch.poll(&input, 1, -1));
  EXPECT_NE(0, input.revents & POLLIN);
}

TEST(SignalWatch, WaitForAKeyEndsWhenTheTerminalHasChangedAndAWaitToWriteDoesNot) {
  FakeTerminalMode terminal;
  SignalWatch watch(terminal);
  PipeEnds pipe;
  terminal.resize(40, 30);
  pollfd input{pipe.readEnd(), POLLIN, 0};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(-1, watch.poll(&input, 1, 3000, SignalWatch::TerminalNews::kWake));
  EXPECT_EQ(EINTR, errno);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  // The change is still there after the first wait: `poll` only looks at it and leaves clearing it
  // to the console.
  EXPECT_EQ(-1, watch.poll(&input, 1, 0, SignalWatch::TerminalNews::kWake))
      << "a look without a wait sees it too";
  EXPECT_EQ(0, watch.poll(&input, 1, 10)) << "a wait to write goes on: the console is not the one waiting";
  EXPECT_FALSE(watch.pending());
  EXPECT_TRUE(watch.terminalChanged());
}

TEST(SignalWatch, WhileTheTerminalIsAwayItIsNotWatchedAndEachWaitLooksForTheForeground) {
  FakeTerminalMode terminal;
  SignalWatch watch(terminal);
  PipeEnds pipe;
  ASSERT_EQ(1, ::write(pipe.writeEnd(), "x", 1));
  terminal.awayNow = true;
  pollfd input{pipe.readEnd(), POLLIN, 0};
  // A byte waits, but the terminal is the shell's: the wait is short and sees nothing.
  const auto start = std::chrono::steady_clock::now();
  // Without a time limit, yet it returns 0 after about 100 ms, the longest wait while the terminal
  // is away.
  EXPECT_EQ(0, watch.poll(&input, 1, -1, SignalWatch::TerminalNews::kWake));
  EXPECT_EQ(0, input.revents);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(0, watch.poll(&input, 1, 0, SignalWatch::TerminalNews::kWake));
  // One try to take the terminal again for each of the two calls, the one without a wait included.
  EXPECT_EQ(2, terminal.reclaimCalls);
  EXPECT_TRUE(watch.terminalAway());
  // In the foreground again: taken again, which a wait for a key is woken for, and the byte is seen.
  terminal.foregroundAgain = true;
  // The terminal is taken again first, and that counts as a change, so this call ends before it
  // looks at the byte. The next one, which ignores changes, reports it.
  EXPECT_EQ(-1, watch.poll(&input, 1, -1, SignalWatch::TerminalNews::kWake));
  EXPECT_EQ(EINTR, errno);
  EXPECT_FALSE(watch.terminalAway());
  EXPECT_EQ(1, watch.poll(&input, 1, -1));
  EXPECT_NE(0, input.revents & POLLIN);
}

TEST(SignalWatchDeathTest, RaiseAgainGivesTheTerminalBackAndEndsByTheSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal : kNotedSignals) {
    SCOPED_TRACE(signal);
    // The child must die by the signal itself; an exit with a code such as 128 plus its number
    // would not pass.
    EXPECT_EXIT(
        {
          AnnouncingTerminal terminal;
          SignalWatch watch(terminal);
          ::raise(signal);
          watch.raiseAgain();
        },
        ::testing::KilledBySignal(signal), "terminal given back");
  }
}

TEST(SignalWatch, SignalRepeatedAtOnceIsTheSameRequest) {
  // A terminal that closes: SIGHUP from the shell, and again from the system as the shell exits.
  FakeTerminalMode terminal;
  // All three come well inside the 500 ms window, so the first stays noted and even the different
  // SIGTERM does not replace it.
  SignalWatch watch(terminal);
  ::raise(SIGHUP);
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  EXPECT_EQ(SIGHUP, notedSignal(watch));
  EXPECT_EQ(0, terminal.leaveCalls);
}

TEST(SignalWatchDeathTest, LaterSignalEndsAStuckRunAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pause of 600 ms is longer than the 500 ms window, so the second signal counts as a new
  // request. The child dies by SIGINT, the later one, and reaches the plain exit only if the
  // handler failed to end it.
  EXPECT_EXIT(
      {
        AnnouncingTerminal terminal;
        SignalWatch watch(terminal);
        ::raise(SIGTERM);
        ::poll(nullptr, 0, 600);
        ::raise(SIGINT);
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "terminal given back");
}

}  // namespace lumvane
