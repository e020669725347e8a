#include "host/posix/fd_source.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "host/posix/signal_watch.h"
#include "testing/fake_terminal_mode.h"
#include "testing/noted_signal.h"
#include "testing/pipe_ends.h"

namespace lumvane {

namespace {

using Clock = std::chrono::steady_clock;

// Says on standard error that the terminal was given back, which a death test can see.
class AnnouncingTerminal : public FakeTerminalMode {
 public:
  void leave() noexcept override {
    static const char kNote[] = "terminal given back\n";
    (void)!::write(2, kNote, sizeof kNote - 1);
  }
};

// Processor time of this process, which a wait in a busy loop would burn and a wait in poll does not.
double processorSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

TEST(FdSource, NonBlockingInputIsWaitedForWithoutSpinning) {
  PipeEnds pipe;
  ASSERT_TRUE(pipe.ok());
  pipe.makeNonBlocking(pipe.readEnd());
  FdSource source(pipe.readEnd());
  std::thread typist([&] {
    ::poll(nullptr, 0, 150);
    (void)!::write(pipe.writeEnd(), "abc", 3);
    ::poll(nullptr, 0, 20);
    pipe.closeWrite();
  });
  char buffer[16];
  const double before = processorSeconds();
  const auto start = Clock::now();
  const std::size_t got = source.readSome(buffer, sizeof buffer, -1);
  const auto waited = Clock::now() - start;
  const double burnt = processorSeconds() - before;
  EXPECT_EQ("abc", std::string(buffer, got));
  EXPECT_GE(waited, std::chrono::milliseconds(100));
  EXPECT_LT(burnt, 0.05) << "the wait kept the processor busy";
  EXPECT_FALSE(source.ended());
  EXPECT_EQ(0u, source.readSome(buffer, sizeof buffer, -1));
  EXPECT_TRUE(source.ended());
  typist.join();
}

TEST(FdSource, TimedWaitOnANonBlockingInputLastsItsTime) {
  PipeEnds pipe;
  pipe.makeNonBlocking(pipe.readEnd());
  FdSource source(pipe.readEnd());
  char buffer[16];
  const auto start = Clock::now();
  EXPECT_EQ(0u, source.readSome(buffer, sizeof buffer, 60));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(0u, source.readSome(buffer, sizeof buffer, 0));
  EXPECT_FALSE(source.ended());
}

TEST(FdSource, TimedWaitReturnsAtOnceWhenASignalAsksTheRunToEnd) {
  // The walk's look for a key between lines: it must come back so that the walk can stop.
  AnnouncingTerminal terminal;
  SignalWatch signals(terminal);
  PipeEnds pipe;
  FdSource source(pipe.readEnd(), &signals);
  const pthread_t reader = ::pthread_self();
  std::thread sender([&] {
    ::poll(nullptr, 0, 30);
    ::pthread_kill(reader, SIGTERM);
  });
  char buffer[16];
  const auto start = Clock::now();
  EXPECT_EQ(0u, source.readSome(buffer, sizeof buffer, 5000));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  sender.join();
  ASSERT_EQ(1, ::write(pipe.writeEnd(), "k", 1));
  EXPECT_EQ(0u, source.readSome(buffer, sizeof buffer, 0)) << "a pending signal comes before waiting keys";
  EXPECT_FALSE(source.ended());
}

TEST(FdSource, WaitForAPersonIsCutShortByThePendingSignalAndTheRunEndsByItLater) {
  // A signal noted before the wait, and one that comes during it: either way the read says that it
  // was interrupted, and nothing is given back until the run, on its way out, raises the signal.
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    FakeTerminalMode terminal;
    SignalWatch signals(terminal);
    PipeEnds pipe;
    FdSource source(pipe.readEnd(), &signals);
    std::thread sender;
    if (signal == SIGHUP) {
      ::raise(signal);
    } else {
      const pthread_t reader = ::pthread_self();
      sender = std::thread([reader, signal] {
        ::poll(nullptr, 0, 30);
        ::pthread_kill(reader, signal);
      });
    }
    char buffer[16];
    const auto start = Clock::now();
    EXPECT_THROW(source.readSome(buffer, sizeof buffer, -1), ReadInterrupted);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
    if (sender.joinable()) sender.join();
    EXPECT_EQ(0, terminal.leaveCalls);
    EXPECT_EQ(signal, notedSignal(signals));
  }
}

}  // namespace lumvane
