#include "host/posix/fd_io.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "host/posix/signal_watch.h"
#include "testing/fake_terminal_mode.h"
#include "testing/noted_signal.h"
#include "testing/pipe_ends.h"

namespace lumvane {

namespace {

std::string patternOf(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Reads everything until the writer closes, in small reads with pauses: a reader slower than the writer.
std::string readSlowly(int fd) {
  std::string got;
  char chunk[1024];
  ::poll(nullptr, 0, 20);
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return got;
    got.append(chunk, static_cast<std::size_t>(n));
    if (got.size() % 16384 < sizeof chunk) ::poll(nullptr, 0, 1);
  }
}

void noteNothing(int) {}

}  // namespace

TEST(WriteAll, NonBlockingPipeToASlowReaderGetsEveryByteInOrder) {
  PipeEnds pipe;
  ASSERT_TRUE(pipe.ok());
  pipe.makeNonBlocking(pipe.writeEnd());
  // Several times what the pipe holds, in one call: parts are taken, the rest refused until read.
  const std::string bytes = patternOf(600 * 1024 + 17);
  std::string got;
  std::thread reader([&] { got = readSlowly(pipe.readEnd()); });
  writeAll(pipe.writeEnd(), bytes, FaultSite::kConsoleOutput);
  pipe.closeWrite();
  reader.join();
  ASSERT_EQ(bytes.size(), got.size());
  EXPECT_TRUE(bytes == got) << "the bytes arrived changed or out of order";
}

TEST(WriteAll, WriteInterruptedBySignalsGoesOnWithTheRest) {
  // A handler without SA_RESTART cuts a blocked write short: it returns what it took, or EINTR.
  struct sigaction quiet {};
  quiet.sa_handler = noteNothing;
  struct sigaction before {};
  ASSERT_EQ(0, ::sigaction(SIGUSR1, &quiet, &before));
  PipeEnds pipe;
  const std::string bytes = patternOf(300 * 1024);
  std::string got;
  const pthread_t writer = ::pthread_self();
  std::thread reader([&] { got = readSlowly(pipe.readEnd()); });
  std::thread interrupter([writer] {
    for (int i = 0; i < 5; ++i) {
      ::poll(nullptr, 0, 3);
      ::pthread_kill(writer, SIGUSR1);
    }
  });
  writeAll(pipe.writeEnd(), bytes, FaultSite::kConsoleOutput);
  interrupter.join();
  pipe.closeWrite();
  reader.join();
  ::sigaction(SIGUSR1, &before, nullptr);
  EXPECT_TRUE(bytes == got) << got.size() << " of " << bytes.size() << " bytes arrived";
}

TEST(WriteAll, ReaderGoneIsAWriteError) {
  PipeEnds pipe;
  pipe.closeRead();
  // SIGPIPE is ignored by the program; here it is held back for the test's sake.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  EXPECT_THROW(writeAll(pipe.writeEnd(), "x", FaultSite::kConsoleOutput), RunError);
  timespec none{};
  ::sigtimedwait(&pipeSignal, nullptr, &none);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TEST(FdSink, ScreenThatStoppedReadingIsLetGoWhenASignalAsksTheRunToEnd) {
  for (const bool nonBlocking : {false, true}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
    FakeTerminalMode terminal;
    SignalWatch signals(terminal);
    PipeEnds pipe;
    if (nonBlocking) pipe.makeNonBlocking(pipe.writeEnd());
    FdSink screen(pipe.writeEnd(), FaultSite::kConsoleOutput, &signals);
    const pthread_t writer = ::pthread_self();
    std::atomic<bool> returned{false};
    bool rescued = false;
    // Nobody reads the pipe. If the write is not let go within two seconds, the pipe is read after
    // all, so that the test fails rather than hangs.
    std::thread asker([&] {
      ::poll(nullptr, 0, 50);
      ::pthread_kill(writer, SIGTERM);
      for (int slice = 0; slice < 200 && !returned; ++slice) ::poll(nullptr, 0, 10);
      if (!returned) {
        rescued = true;
        readSlowly(pipe.readEnd());
      }
    });
    screen.writeBytes(patternOf(1024 * 1024));
    returned = true;
    asker.join();
    EXPECT_FALSE(rescued) << "the write went on after the signal";
    EXPECT_EQ(SIGTERM, notedSignal(signals));
    // Nothing more is written once the signal is there: this one would fail on the closed descriptor.
    pipe.closeWrite();
    EXPECT_NO_THROW(screen.writeBytes("more"));
    EXPECT_EQ(terminal.leaveCalls, 0) << "noting the signal gives nothing back yet";
  }
}

}  // namespace lumvane
