/*
 * Drives HandleSource and HandleSink over real anonymous pipes, a file and missing handles. A
 * pipe's bytes reach the source through a background thread, so a test that has just written must
 * allow time for them to arrive, while a file is read directly. Neither class closes its handle:
 * the Pipe helper or the test does, and closing the write end is what the source sees as the end
 * of input.
 */
#include "host/win32/win32_handle_io.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "testing/scratch_folder.h"

namespace lumvane {

namespace {

// Both ends of an anonymous pipe, as standard input or output are when a script runs lumvane.
class Pipe {
 public:
  // ASSERT macros cannot be used in a constructor, so a failure shows as null handles, which tests
  // check through made().
  Pipe() { ::CreatePipe(&read_, &write_, nullptr, 0); }
  // The writer goes first, so that a thread still reading the pipe sees its end.
  ~Pipe() {
    closeWriteEnd();
    closeReadEnd();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool made() const { return read_ != nullptr && write_ != nullptr; }
  HANDLE readEnd() const { return read_; }
  HANDLE writeEnd() const { return write_; }
  void put(const std::string& bytes) const {
    DWORD written = 0;
    ::WriteFile(write_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // Waits until the pipe has bytes or its writer has gone, so the write must come before this call
  // on the same thread.
  std::string take() const {
    std::string bytes(4096, '\0');
    DWORD got = 0;
    if (!::ReadFile(read_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
      return "(cannot read)";
    bytes.resize(got);
    return bytes;
  }
  void closeReadEnd() {
    if (read_ != nullptr) ::CloseHandle(read_);
    // Null marks the end as closed, so the destructor does not close it again after a test did so
    // early.
    read_ = nullptr;
  }
  void closeWriteEnd() {
    if (write_ != nullptr) ::CloseHandle(write_);
    write_ = nullptr;
  }

 private:
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

// Makes one call for at most 64 bytes. An empty result means that the time ran out or the input
// ended; ended() tells which.
std::string readFrom(HandleSource& source, int timeoutMs) {
  char buffer[64];
  return std::string(buffer, source.readSome(buffer, sizeof buffer, timeoutMs));
}

// Long enough for bytes already in a pipe to come through on a loaded machine.
constexpr int kArrivalMs = 2000;

TEST(HandleSource, PipeGivesItsBytesAsTheyAreAndWaitsNoLongerThanAsked) {
  Pipe pipe;
  ASSERT_TRUE(pipe.made());
  HandleSource source(pipe.readEnd());
  EXPECT_EQ(readFrom(source, 0), "");
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_EQ(readFrom(source, 40), "");
  const ULONGLONG waited = ::GetTickCount64() - start;
  // The tick count moves in steps of roughly 10 to 16 ms, so a full wait of 40 can measure as
  // about 31.
  EXPECT_GE(waited, 30u);
  EXPECT_LT(waited, 1000u);
  EXPECT_FALSE(source.ended());

  pipe.put("game\r\nyn\n\x1a\x1b");
  EXPECT_EQ(readFrom(source, kArrivalMs), "game\r\nyn\n\x1a\x1b");
  pipe.put("more");
  EXPECT_EQ(readFrom(source, -1), "more");
  // Bytes that came while nobody asked are there for a look that does not wait.
  pipe.put("k");
  ::Sleep(100);
  // A look with no wait sees only what the thread has already taken from the pipe, hence the pause
  // before it.
  EXPECT_EQ(readFrom(source, 0), "k");
  EXPECT_FALSE(source.ended());
}

TEST(HandleSource, PipeGivesNoMoreThanAskedForAndKeepsTheRest) {
  Pipe pipe;
  ASSERT_TRUE(pipe.made());
  HandleSource source(pipe.readEnd());
  pipe.put("abcdef");
  char buffer[4];
  ASSERT_EQ(source.readSome(buffer, 4, kArrivalMs), 4u);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  // The thread took all six bytes in one read, so the last two are already waiting and need no
  // time.
  EXPECT_EQ(readFrom(source, 0), "ef");
}

TEST(HandleSource, PipeEndsWhenItsWriterHasGone) {
  for (const int timeoutMs : {kArrivalMs, -1}) {
    Pipe pipe;
    ASSERT_TRUE(pipe.made());
    HandleSource source(pipe.readEnd());
    pipe.put("y");
    pipe.closeWriteEnd();
    // The writer has already gone, yet its byte comes first: the end is reported only once the
    // bytes are used up.
    EXPECT_EQ(readFrom(source, timeoutMs), "y") << timeoutMs;
    EXPECT_EQ(readFrom(source, timeoutMs), "") << timeoutMs;
    EXPECT_TRUE(source.ended()) << timeoutMs;
    // After the end, even a wait without limit returns at once.
    EXPECT_EQ(readFrom(source, -1), "") << timeoutMs;
  }
}

TEST(HandleSource, WaitWithoutLimitEndsWhenTheWriterGoesLater) {
  Pipe pipe;
  ASSERT_TRUE(pipe.made());
  HandleSource source(pipe.readEnd());
  std::thread writer([&pipe] {
    ::Sleep(50);
    pipe.put("late");
    ::Sleep(50);
    pipe.closeWriteEnd();
  });
  EXPECT_EQ(readFrom(source, -1), "late");
  // No time limit applies here, so only the closed write end can finish this wait.
  EXPECT_EQ(readFrom(source, -1), "");
  EXPECT_TRUE(source.ended());
  // Destroying a thread that has not been joined would end the whole process.
  writer.join();
}

TEST(HandleSource, FileGivesItsBytesThenEnds) {
  ScratchFolder folder;
  folder.write("answers", std::string("hello\r\ny\0n", 10));
  const std::string name = folder.pathOf("answers");
  const std::wstring path(name.begin(), name.end());
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HandleSource source(file);
  std::string all;
  // The first pass gets all 10 bytes and the second gets none, which marks the end. The cap of 20
  // stops the loop if the end is never seen.
  for (int i = 0; i < 20 && !source.ended(); ++i) all += readFrom(source, 0);
  EXPECT_EQ(all, std::string("hello\r\ny\0n", 10));
  EXPECT_TRUE(source.ended());
  ::CloseHandle(file);
}

TEST(HandleSource, NoHandleIsInputThatHasEnded) {
  // GetStdHandle gives null when there is no such handle and INVALID_HANDLE_VALUE when it fails.
  for (const HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    HandleSource source(none);
    EXPECT_TRUE(source.ended());
    EXPECT_EQ(readFrom(source, -1), "");
  }
}

TEST(HandleSink, WritesTheBytesAsTheyAre) {
  Pipe pipe;
  ASSERT_TRUE(pipe.made());
  HandleSink sink(pipe.writeEnd(), FaultSite::kConsoleOutput);
  // The same thread reads afterwards, so the text must fit in the pipe's buffer or this write
  // would never return.
  sink.writeBytes("LOAD address $1001\n10 PRINT\r\n\x1a");
  EXPECT_EQ(pipe.take(), "LOAD address $1001\n10 PRINT\r\n\x1a");
}

TEST(HandleSink, WriteToAPipeWithoutAReaderIsADeviceError) {
  Pipe pipe;
  ASSERT_TRUE(pipe.made());
  pipe.closeReadEnd();
  HandleSink sink(pipe.writeEnd(), FaultSite::kConsoleOutput);
  try {
    sink.writeBytes("listing");
    ADD_FAILURE() << "no failure";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Device I/O error");
    // The site is the one handed to the sink's constructor.
    EXPECT_EQ(error.site(), FaultSite::kConsoleOutput);
  }
}

}  // namespace

}  // namespace lumvane
