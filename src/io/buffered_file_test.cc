/*
 * Runs BufferedFile against an in-memory file system and checks both the bytes that reach the
 * files and the order in which the files are closed. One BufferedFile serves several names in
 * turn, so bytes left in its buffer would turn up in the next file. The cases go from a plain
 * close, through a failing write, to files ended without a call to close().
 */
#include "io/buffered_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_error.h"
#include "testing/memory_file_system.h"

namespace lumvane {

namespace {

TEST(BufferedFile, EachFileOpenedInTurnGetsOnlyItsOwnBytesOnClose) {
  MemoryFileSystem files;
  BufferedFile file;
  EXPECT_FALSE(file.isOpen());
  file.create(files, "a.txt");
  file.out().append("first");
  EXPECT_EQ(files.files["a.txt"], "") << "held until the close";
  file.close();
  EXPECT_FALSE(file.isOpen());
  file.create(files, "b.txt");
  file.out().append("second");
  file.close();
  // With no file open this returns at once, so b.txt is listed as closed a single time.
  file.close();
  EXPECT_EQ(files.files["a.txt"], "first");
  EXPECT_EQ(files.files["b.txt"], "second");
  EXPECT_EQ(files.closed, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(BufferedFile, AFailedWriteIsReportedTheFileClosedAndNothingOfItReachesTheNext) {
  MemoryFileSystem files;
  // Room for 3 bytes: of the 11 in "overflowing", "ove" lands before the write throws.
  files.limitRoom("full.txt", 3);
  BufferedFile file;
  file.create(files, "full.txt");
  file.out().append("overflowing");
  try {
    file.close();
    FAIL() << "the full file's close did not fail";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(files.files["full.txt"], "ove");
  // The buffer from full.txt is used again here; it was emptied before the failing write, so "own"
  // arrives alone.
  file.create(files, "next.txt");
  file.out().append("own");
  file.close();
  EXPECT_EQ(files.files["next.txt"], "own");
  EXPECT_EQ(files.closed, (std::vector<std::string>{"full.txt", "next.txt"}));
}

TEST(BufferedFile, AFileLeftOpenIsClosedWithWhatItHoldsWhenAbandonedOrReplacedOrGone) {
  MemoryFileSystem files;
  {
    BufferedFile file;
    file.create(files, "gone.txt");
    file.out().append("kept");
  }
  BufferedFile file;
  file.create(files, "left.txt");
  file.out().append("left");
  // Creating over an open file closes left.txt first, which puts it ahead of taken.txt in the
  // closed list.
  file.create(files, "taken.txt");
  file.out().append("taken");
  file.abandon();
  EXPECT_FALSE(file.isOpen());
  file.abandon();
  EXPECT_EQ(files.files["gone.txt"], "kept");
  EXPECT_EQ(files.files["left.txt"], "left");
  EXPECT_EQ(files.files["taken.txt"], "taken");
  EXPECT_EQ(files.closed, (std::vector<std::string>{"gone.txt", "left.txt", "taken.txt"}));
}

}  // namespace

}  // namespace lumvane
