/*
 * Runs the POSIX file system against real files, links, FIFOs and devices in a scratch folder, and
 * checks the bytes it reads, the listings it opens and the names it refuses. Refusals come as a
 * RunError, which `failureOf` turns into its message after checking the site. The file system
 * remembers which files it has read, created or been told to leave alone, so the order of calls
 * within a test matters: the program is read, or the output named, before the listing that must be
 * refused is asked for.
 */
#include "host/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/posix/output_file.h"
#include "run_error.h"
#include "testing/scratch_folder.h"

namespace lumvane {

namespace {

namespace fs = std::filesystem;

/// A fresh folder for each test.
class PosixFileSystemTest : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.pathOf(name); }
  void put(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }
  std::string contentOf(const std::string& name) const { return folder_.read(name); }

  /// The message of the RunError that `action` throws, or a note that it threw none.
  template <typename Action>
  static std::string failureOf(Action action, FaultSite expectedSite) {
    // Only a RunError is caught here; any other exception leaves the helper and fails the test.
    try {
      action();
    } catch (const RunError& error) {
      // A wrong site is noted without ending the helper, so the caller still compares the message
      // and one run shows both mismatches.
      EXPECT_EQ(error.site(), expectedSite) << error.what();
      return error.what();
    }
    // Equal to none of the expected messages, so an action that wrongly succeeds fails the
    // caller's comparison.
    return "(no failure)";
  }

  ScratchFolder folder_;
  // Built anew with the fixture for each test, so no file taken in one test is refused in the
  // next. It has no signals and no keyboard to watch.
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, ReadsTheProgramBytesExactly) {
  // The length is given because the bytes hold zeros: without it the string would end before the
  // sixth byte and only 5 of the 16 would be tested.
  const std::string bytes("\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00\x00\x00\xff", 16);
  put("game.prg", bytes);
  EXPECT_EQ(files_.readProgram(path("game.prg"), 32767), bytes);
  put("empty.prg", "");
  // A file without bytes is an empty program, not a failure.
  EXPECT_EQ(files_.readProgram(path("empty.prg"), 32767), "");
}

TEST_F(PosixFileSystemTest, ReadsAtMostTheLimit) {
  std::string bytes(40000, '\0');
  // The step of 13 is odd, so the pattern runs through all 256 byte values before it repeats (5,
  // 18, 31 and so on), and a byte lost or moved within the file shows in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 5);
  put("big.prg", bytes);
  // A file longer than the limit is cut there without an error: 32767 of the 40000 bytes come
  // back. A limit of 40001 gives the whole file, and a limit of 0 gives nothing.
  EXPECT_EQ(files_.readProgram(path("big.prg"), 32767), bytes.substr(0, 32767));
  EXPECT_EQ(files_.readProgram(path("big.prg"), 40001), bytes);
  EXPECT_EQ(files_.readProgram(path("big.prg"), 0), "");
}

TEST_F(PosixFileSystemTest, ReadsEachProgramIntoTheRoomOfTheOneBeforeAndNothingOfItIsLeft) {
  std::string big(3000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 1);
  put("big.prg", big);
  put("small.prg", std::string("\x01\x10\x00\x00", 4));
  // Bytes already in the string must be replaced by the program, not added to.
  std::string bytes = "held before";
  files_.readProgramInto(path("big.prg"), 32767, bytes);
  EXPECT_EQ(bytes, big);
  // Taken after the 3000 bytes are in. The 4 bytes read next must leave the capacity as it is, so
  // the buffer is neither given back nor allocated again.
  const std::size_t room = bytes.capacity();
  files_.readProgramInto(path("small.prg"), 32767, bytes);
  EXPECT_EQ(bytes, std::string("\x01\x10\x00\x00", 4));
  EXPECT_EQ(bytes.capacity(), room) << "the room is used again";
  // A device after a regular file, then a file cut at the limit: on both ways the string must hold
  // just the new bytes, with nothing left of a longer program before it.
  files_.readProgramInto("/dev/zero", 10, bytes);
  EXPECT_EQ(bytes, std::string(10, '\0'));
  files_.readProgramInto(path("big.prg"), 5, bytes);
  EXPECT_EQ(bytes, big.substr(0, 5));
}

TEST_F(PosixFileSystemTest, ReadsAProgramThatIsNotARegularFile) {
  // A character device has no size to stop at: the reads end at its end of file or the limit.
  EXPECT_EQ(files_.readProgram("/dev/null", 32767), "");
  // This device never reaches an end of file, so only the limit ends the read.
  EXPECT_EQ(files_.readProgram("/dev/zero", 100), std::string(100, '\0'));
}

TEST_F(PosixFileSystemTest, ProgramOpenFailuresGiveTheirMessages) {
  ASSERT_EQ(::mkdir(path("folder.prg").c_str(), 0755), 0);
  // A regular file used below as if it were a folder, which has to be told as a missing path and
  // not as a missing file.
  put("plain", "x");
  // An asterisk is an ordinary character in a POSIX file name, so opening this file would succeed;
  // the refusal has to come from a check of the name itself.
  put("a*b.prg", "exists, but the name holds a wildcard");
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {path("missing.prg"), "File not found"},
      {path("nofolder/missing.prg"), "Path not found"},
      {path("no/such/folders/x.prg"), "Path not found"},
      {path("plain/x.prg"), "Path not found"},
      {path("folder.prg"), "Path/File access error"},
      {path("a*b.prg"), "Bad file name"},
      {path("gam?.prg"), "Bad file name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { files_.readProgram(c.name, 32767); }, FaultSite::kOpenProgram), c.message)
        << c.name;
  }
  EXPECT_FALSE(fs::exists(path("missing.prg"))) << "a missing program is not created";
}

TEST_F(PosixFileSystemTest, MissingProgramWithoutAFolderPartIsFileNotFound) {
  // A relative name is looked up in the working directory, which the test does not control; the
  // process number makes a file of that name there unlikely.
  const std::string name = "lumvane_surely_missing_" + std::to_string(::getpid()) + ".prg";
  EXPECT_EQ(failureOf([&] { files_.readProgram(name, 32767); }, FaultSite::kOpenProgram), "File not found");
}

TEST_F(PosixFileSystemTest, ListingIsCreatedAndWritten) {
  std::unique_ptr<ListingFile> listing = files_.createListing(path("game.txt"));
  EXPECT_TRUE(fs::exists(path("game.txt")));
  listing->writeBytes("10 PRINT \"HI\"\r\n");
  // The length keeps the zero byte, which would otherwise end the string at once and drop the 0xff
  // after it.
  listing->writeBytes(std::string("\0\xff", 2));
  listing->close();
  // Closing a second time must neither throw nor change the file.
  listing->close();
  EXPECT_EQ(contentOf("game.txt"), std::string("10 PRINT \"HI\"\r\n\0\xff", 17));
}

TEST_F(PosixFileSystemTest, AListingFileClosedIsOpenedAgainForTheNextAndAFailureLeavesItAsItWas) {
  std::unique_ptr<ListingFile> listing = files_.createListing(path("a.txt"));
  listing->writeBytes("first");
  listing->close();
  // Kept as a plain pointer to compare addresses: opening again must reuse the object, not put a
  // new one in its place.
  const ListingFile* const made = listing.get();
  files_.createListingInto(path("b.txt"), listing);
  EXPECT_EQ(listing.get(), made) << "the same file, opened again";
  listing->writeBytes("second");
  listing->close();
  // The listing is closed at this point, and the failed open must leave the caller's pointer on
  // the same object, still fit for a later try.
  EXPECT_EQ(failureOf([&] { files_.createListingInto(path("no/such/folder.txt"), listing); },
                      FaultSite::kOpenListing),
            "Path not found");
  EXPECT_EQ(listing.get(), made);
  EXPECT_EQ(contentOf("a.txt"), "first");
  EXPECT_EQ(contentOf("b.txt"), "second");

  // Nothing yet, or a listing file of another kind: one of its own is made.
  class Foreign : public ListingFile {
   public:
    // Not an OutputFile, so it cannot be opened again and has to be replaced. It drops what it is
    // given, so the content check below would fail if it were kept.
    void writeBytes(std::string_view) override {}
    void close() override {}
  };
  std::unique_ptr<ListingFile> other = std::make_unique<Foreign>();
  files_.createListingInto(path("c.txt"), other);
  std::unique_ptr<ListingFile> none;
  files_.createListingInto(path("d.txt"), none);
  for (ListingFile* const made : {other.get(), none.get()}) {
    // Ends the test on a null pointer or a wrong kind, before the next line writes through it.
    ASSERT_NE(dynamic_cast<OutputFile*>(made), nullptr);
    made->writeBytes("own");
    made->close();
  }
  EXPECT_EQ(contentOf("c.txt"), "own");
  EXPECT_EQ(contentOf("d.txt"), "own");
}

TEST_F(PosixFileSystemTest, ExistingListingIsEmptiedWhenOpened) {
  put("game.txt", "an old listing of this name");
  std::unique_ptr<ListingFile> listing = files_.createListing(path("game.txt"));
  EXPECT_EQ(fs::file_size(path("game.txt")), 0u) << "emptied at once, before anything is written";
  listing->writeBytes("new");
  listing->close();
  // The new text is shorter than the old, so leftovers would show: without the emptying the file
  // would read "newold listing of this name".
  EXPECT_EQ(contentOf("game.txt"), "new");
}

TEST_F(PosixFileSystemTest, ListingOpenFailuresGiveTheirMessages) {
  ASSERT_EQ(::mkdir(path("folder.htm").c_str(), 0755), 0);
  put("plain", "x");
  // A FIFO with nobody reading it, whose open must not wait for one, and one that has a reader.
  ASSERT_EQ(::mkfifo(path("unread.txt").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(path("read.htm").c_str(), 0644), 0);
  // Opening without waiting lets the reading end be opened before there is a writer. With this
  // reader in place an open for writing can succeed, so the refusal must rest on the kind of file.
  const int reader = ::open(path("read.htm").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // A terminal, which would mix the listing into what it shows.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  // The terminal side can be opened only after it has been granted and unlocked.
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string terminal = ::ptsname(master);
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {path("nofolder/game.txt"), "Path not found"},
      {path("plain/game.txt"), "Path not found"},
      {path("folder.htm"), "Path/File access error"},
      {path("ga*e.txt"), "Bad file name"},
      {path("?.htm"), "Bad file name"},
      {path("unread.txt"), "Path/File access error"},
      {path("read.htm"), "Path/File access error"},
      {terminal, "Path/File access error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { files_.createListing(c.name); }, FaultSite::kOpenListing), c.message) << c.name;
  }
  // An open that creates files would accept these names, so their absence shows that the name was
  // refused first.
  EXPECT_FALSE(fs::exists(path("ga*e.txt")));
  EXPECT_FALSE(fs::exists(path("?.htm")));
  char nothing[4];
  // Zero is the end of file: no bytes are waiting and no writer is left open. A writer still
  // holding the FIFO would give -1 here.
  EXPECT_EQ(::read(reader, nothing, sizeof nothing), 0) << "nothing was written into the FIFO";
  // On Linux the master fails with EIO once the other side has been opened and closed again and no
  // bytes are left. A byte written to the terminal would give a count instead.
  EXPECT_EQ(::read(master, nothing, sizeof nothing), -1) << "nothing was written to the terminal";
  ::close(reader);
  ::close(master);
}

TEST_F(PosixFileSystemTest, TheFileOnStandardOutputIsNeverAListing) {
  put("game.txt", "old listing\r\n");
  // Opened without emptying, as a shell does for output that is appended, so the old content is
  // there to be lost.
  const int output = ::open(path("game.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(output, 0);
  files_.neverWrite(output);
  // The null device is no file that a listing could spoil: it stays one a listing may go to.
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  files_.neverWrite(null);
  EXPECT_EQ(failureOf([&] { files_.createListing(path("game.txt")); }, FaultSite::kOpenListing),
            "Path/File access error");
  EXPECT_EQ(contentOf("game.txt"), "old listing\r\n") << "refused before it was emptied";
  std::unique_ptr<ListingFile> sink = files_.createListing("/dev/null");
  sink->writeBytes("dropped");
  sink->close();
  ::close(output);
  ::close(null);
}

TEST_F(PosixFileSystemTest, ReadOnlyListingIsRefusedAndKeepsItsContent) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only file can still be opened for writing";
  put("game.txt", "keep me");
  ASSERT_EQ(::chmod(path("game.txt").c_str(), 0444), 0);
  EXPECT_EQ(failureOf([&] { files_.createListing(path("game.txt")); }, FaultSite::kOpenListing),
            "Path/File access error");
  EXPECT_EQ(contentOf("game.txt"), "keep me");
}

TEST_F(PosixFileSystemTest, ListingInAReadOnlyFolderIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder can still be written";
  // The folder can be entered but nothing can be created in it. It does exist, so the message is
  // an access error and not a missing path.
  ASSERT_EQ(::mkdir(path("locked").c_str(), 0555), 0);
  EXPECT_EQ(failureOf([&] { files_.createListing(path("locked/game.txt")); }, FaultSite::kOpenListing),
            "Path/File access error");
}

TEST_F(PosixFileSystemTest, UnreadableProgramIsAnAccessError) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: an unreadable file can still be read";
  put("secret.prg", "x");
  // The name is still found in its folder; only the open is denied, which keeps this apart from
  // "File not found".
  ASSERT_EQ(::chmod(path("secret.prg").c_str(), 0000), 0);
  EXPECT_EQ(failureOf([&] { files_.readProgram(path("secret.prg"), 32767); }, FaultSite::kOpenProgram),
            "Path/File access error");
}

TEST_F(PosixFileSystemTest, WriteToAFullDiskIsDiskFull) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  // A device is opened as it is: there is nothing to empty.
  std::unique_ptr<ListingFile> listing = files_.createListing("/dev/full");
  // The device opens normally and refuses each write for want of space, so the error must come out
  // of `writeBytes` and carry the writing site.
  EXPECT_EQ(failureOf([&] { listing->writeBytes("10 PRINT\r\n"); }, FaultSite::kWriteListing), "Disk full");
}

TEST_F(PosixFileSystemTest, WriteAfterCloseIsRefused) {
  std::unique_ptr<ListingFile> listing = files_.createListing(path("game.txt"));
  listing->writeBytes("a");
  listing->close();
  EXPECT_EQ(failureOf([&] { listing->writeBytes("b"); }, FaultSite::kWriteListing), "Device I/O error");
  EXPECT_EQ(contentOf("game.txt"), "a");
}

TEST_F(PosixFileSystemTest, ListingThatIsTheProgramIsRefusedAndTheProgramKept) {
  const std::string program("\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00\x00\x00", 15);
  // Each link is made in a folder of its own, between the program (prg) and the listing (txt).
  const struct {
    const char* how;
    // A failed ASSERT inside one of these functions returns from that function only; the loop
    // below still goes on with the case.
    std::function<void(const std::string& prg, const std::string& txt)> link;
    const char* programFile;  // where the program's bytes are kept
  } cases[] = {
      {"the listing a symbolic link to the program",
       [](const std::string& prg, const std::string& txt) {
         ASSERT_EQ(::symlink(prg.c_str(), txt.c_str()), 0);
       },
       "game.prg"},
      {"the listing a hard link to the program",
       [](const std::string& prg, const std::string& txt) { ASSERT_EQ(::link(prg.c_str(), txt.c_str()), 0); },
       "game.prg"},
      {"the listing a relative link to a link to the program",
       [](const std::string&, const std::string& txt) {
         // A relative target is resolved from the folder that holds the link, so game.txt leads to
         // game.txt.middle and that to game.prg, all in the case's own folder.
         ASSERT_EQ(::symlink("game.prg", (txt + ".middle").c_str()), 0);
         ASSERT_EQ(::symlink("game.txt.middle", txt.c_str()), 0);
       },
       "game.prg"},
      {"the program a symbolic link to the listing",
       [](const std::string& prg, const std::string& txt) {
         // The bytes move to game.txt and game.prg becomes a link to it, so here the listing's
         // name is the real file.
         ASSERT_EQ(::rename(prg.c_str(), txt.c_str()), 0);
         ASSERT_EQ(::symlink("game.txt", prg.c_str()), 0);
       },
       "game.txt"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string in = std::to_string(folder++) + "/";
    ASSERT_EQ(::mkdir(path(in).c_str(), 0755), 0);
    put(in + "game.prg", program);
    c.link(path(in + "game.prg"), path(in + "game.txt"));
    // A new one for each case, in place of the fixture's, so that a refusal can come only from the
    // program read in this case.
    PosixFileSystem files;
    // Reading comes first because it is what makes the program's file known; the listing is then
    // compared with it.
    EXPECT_EQ(files.readProgram(path(in + "game.prg"), 32767), program);
    EXPECT_EQ(failureOf([&] { files.createListing(path(in + "game.txt")); }, FaultSite::kOpenListing),
              "Path/File access error");
    EXPECT_EQ(contentOf(in + c.programFile), program) << "the program was emptied";
  }
}

TEST_F(PosixFileSystemTest, SecondListingThatIsTheFirstIsRefused) {
  put("game.prg", std::string("\x01\x10\x00\x00", 4));
  put("game.txt", "an old listing");
  ASSERT_EQ(::symlink("game.txt", path("game.htm").c_str()), 0);
  files_.readProgram(path("game.prg"), 32767);
  // Held open while the second name, a link to the same file, is refused.
  std::unique_ptr<ListingFile> text = files_.createListing(path("game.txt"));
  EXPECT_EQ(failureOf([&] { files_.createListing(path("game.htm")); }, FaultSite::kOpenListing),
            "Path/File access error");
  // The first was opened, so it was emptied; the refusal of the second does not touch it.
  EXPECT_EQ(contentOf("game.txt"), "");
  // The refusal must not disturb the first listing, which is still written and closed as usual.
  text->writeBytes("10 END\r\n");
  text->close();
  EXPECT_EQ(contentOf("game.txt"), "10 END\r\n");
}

TEST_F(PosixFileSystemTest, ListingsOfOtherNamesAreNotRefused) {
  // Two files with the same content are two files; only a second way to one file is refused.
  const std::string program("\x01\x10\x00\x00", 4);
  put("game.prg", program);
  put("game.txt", program);
  files_.readProgram(path("game.prg"), 32767);
  // One listing replaces an existing file and the other is new, so both ways of opening are tried
  // while the program's file is known.
  files_.createListing(path("game.txt"))->close();
  files_.createListing(path("game.htm"))->close();
  EXPECT_EQ(contentOf("game.txt"), "");
  EXPECT_EQ(contentOf("game.prg"), program);
}

}  // namespace

}  // namespace lumvane
