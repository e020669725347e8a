/*
 * Checks sameOpenFile on real descriptors: one file opened twice, _dup copies, a different file, a
 * number that is not open, and the two ends of a pipe. openDescriptor gives each descriptor a
 * handle of its own, so a match there cannot come from equal handle values.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "host/stream_identity.h"
#include "testing/scratch_folder.h"

namespace lumvane {

namespace {

// A C library descriptor on its own handle of the file at `path`; closed with the descriptor.
int openDescriptor(const std::string& path) {
  const std::wstring wide(path.begin(), path.end());
  // OPEN_ALWAYS creates the file on the first call and opens it on the next; the share flags let
  // both handles stay open together.
  const HANDLE file =
      ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  return ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
}

TEST(StreamIdentityWin32, TwoHandlesOfOneFileAreTheSameAndOtherFilesAreNot) {
  ScratchFolder folder;
  const int screen = openDescriptor(folder.pathOf("screen.txt"));
  const int again = openDescriptor(folder.pathOf("screen.txt"));
  const int other = openDescriptor(folder.pathOf("errors.txt"));
  ASSERT_GE(screen, 0);
  ASSERT_GE(again, 0);
  ASSERT_GE(other, 0);
  const int copy = ::_dup(screen);
  EXPECT_TRUE(sameOpenFile(screen, again));
  EXPECT_TRUE(sameOpenFile(screen, copy));
  EXPECT_FALSE(sameOpenFile(screen, other));
  EXPECT_FALSE(sameOpenFile(screen, 999));  // not open
  ::_close(copy);
  ::_close(other);
  ::_close(again);
  ::_close(screen);
}

TEST(StreamIdentityWin32, TheTwoEndsOfAPipeAreNotTheSame) {
  int ends[2] = {-1, -1};
  ASSERT_EQ(::_pipe(ends, 4096, _O_BINARY), 0);
  // ends[0] reads and ends[1] writes, so the copy is a second handle on the write end.
  const int copy = ::_dup(ends[1]);
  EXPECT_FALSE(sameOpenFile(ends[0], ends[1]));
  EXPECT_TRUE(sameOpenFile(ends[1], copy));
  ::_close(copy);
  ::_close(ends[0]);
  ::_close(ends[1]);
}

}  // namespace

}  // namespace lumvane
