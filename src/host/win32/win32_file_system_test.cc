/*
 * Runs Win32FileSystem against real files in a scratch folder and checks three things: the bytes
 * that come and go, the message and fault site of a refused open, and which files may not become
 * listings. The tests set up files, folders, links or open handles with direct Win32 calls, then
 * go through the fixture's file system by UTF-8 name. Refusals pass through one helper that turns
 * a thrown RunError into its message, so that a test compares strings. After a refusal, several
 * tests also look at the folder or the file's content, because a refused name must neither create
 * a file nor empty one.
 */
#include "host/win32/win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "run_error.h"
#include "testing/scratch_folder.h"

namespace lumvane {

namespace {

// A path of ASCII characters as the wide string that the Win32 calls take.
std::wstring widened(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Another program's hold on a file: a handle that shares nothing, closed at the end of the test.
class HeldFile {
 public:
  // Share mode 0 makes a later open for reading or writing fail with a sharing violation while
  // this handle lives. OPEN_ALWAYS creates the file when it is missing, so a test need not write
  // it first.
  explicit HeldFile(const std::wstring& path)
      : handle_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  // A copy would close the same handle a second time.
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The bytes of the file at a wide path, read without any name conversion of lumvane's own.
std::string bytesAt(const std::wstring& path) {
  // Sharing only reads, this open fails while a handle with write access is still open, so a
  // listing has to be closed before its bytes are looked at here.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(cannot open)";
  // One read of at most 4096 bytes is enough for the short texts here; a longer file would come
  // back cut off.
  std::string bytes(4096, '\0');
  DWORD got = 0;
  const BOOL read = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  ::CloseHandle(file);
  if (!read) return "(cannot read)";
  // Drops the NUL padding beyond what was read, so that an empty file gives an empty string.
  bytes.resize(got);
  return bytes;
}

// gtest builds a new fixture for each test, so the files that one test's run has read or created
// do not cause refusals in the next.
class Win32FileSystemTest : public testing::Test {
 protected:
  /// The message of the RunError that `action` throws, or a note that it threw none.
  template <typename Action>
  static std::string failureOf(Action action, FaultSite expectedSite) {
    // Only RunError is caught; another exception goes on to gtest and fails the test. A wrong site
    // is reported here without ending the test, and the message still goes back to the caller.
    try {
      action();
    } catch (const RunError& error) {
      EXPECT_EQ(error.site(), expectedSite) << error.what();
      return error.what();
    }
    // Matches none of the expected messages, so an action that wrongly succeeds fails the caller's
    // comparison.
    return "(no failure)";
  }

  std::string programFailure(const std::string& name) {
    return failureOf([&] { files_.readProgram(name, 32767); }, FaultSite::kOpenProgram);
  }
  std::string listingFailure(const std::string& name) {
    return failureOf([&] { files_.createListing(name); }, FaultSite::kOpenListing);
  }

  ScratchFolder folder_;
  Win32FileSystem files_;
};

TEST_F(Win32FileSystemTest, ReadsTheProgramBytesExactly) {
  // CR, LF, Ctrl+Z and NUL are bytes like any other: nothing is translated or stops the read.
  const std::string bytes("\x01\x10\x0d\x0a\x0a\x00\x1a\x20\x22\x0d\x49\x22\x00\x00\x00\xff", 16);
  folder_.write("game.prg", bytes);
  EXPECT_EQ(files_.readProgram(folder_.pathOf("game.prg"), 32767), bytes);
  // A program of no bytes is read as an empty string and is not a failure.
  folder_.write("empty.prg", "");
  EXPECT_EQ(files_.readProgram(folder_.pathOf("empty.prg"), 32767), "");
}

TEST_F(Win32FileSystemTest, ReadsAtMostTheLimit) {
  std::string bytes(40000, '\0');
  // Since 13 is odd, each run of 256 bytes holds all 256 values: 5, 18, 31 and so on, with index
  // 20 giving 265, stored as 9. A block that is lost or read twice shows up unless the shift is a
  // multiple of 256.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 5);
  folder_.write("big.prg", bytes);
  // A file longer than the limit is cut, not refused: the first 32767 of its 40000 bytes come
  // back.
  EXPECT_EQ(files_.readProgram(folder_.pathOf("big.prg"), 32767), bytes.substr(0, 32767));
  // With a limit one above the size, the result is the 40000 bytes alone, with no padding up to
  // the limit.
  EXPECT_EQ(files_.readProgram(folder_.pathOf("big.prg"), 40001), bytes);
  EXPECT_EQ(files_.readProgram(folder_.pathOf("big.prg"), 0), "");
}

TEST_F(Win32FileSystemTest, ProgramOpenFailuresGiveTheirMessages) {
  // An existing file gives both wildcards below something to match and the stream name a real file
  // to belong to, so their refusals cannot come from a missing file.
  folder_.write("game.prg", "x");
  ASSERT_TRUE(::CreateDirectoryW(widened(folder_.pathOf("sub.prg")).c_str(), nullptr));
  struct Case {
    std::string name;
    const char* message;
  };
  const Case cases[] = {
      {folder_.pathOf("missing.prg"), "File not found"},
      {folder_.pathOf("nofolder/game.prg"), "Path not found"},
      {folder_.pathOf("nofolder\\game.prg"), "Path not found"},
      {folder_.pathOf("game.prg/x.prg"), "Path not found"},   // a file where a folder should be
      {folder_.pathOf("sub.prg"), "Path/File access error"},  // a folder
      {folder_.pathOf("*.prg"), "Bad file name"},
      {folder_.pathOf("gam?.prg"), "Bad file name"},
      {folder_.pathOf("game\xE9.prg"), "Bad file name"},  // not UTF-8
      {folder_.pathOf("a<b.prg"), "Bad file name"},       // a character Windows refuses in names
      {folder_.pathOf("game.prg:stream"), "Bad file name"},
  };
  for (const Case& c : cases) EXPECT_EQ(programFailure(c.name), c.message) << c.name;
}

TEST_F(Win32FileSystemTest, ReservedDeviceNamesAreRefusedAsProgramAndListingNames) {
  // Each would reach a device, not a file: the console itself, nothing at all, or a printer.
  for (const char* name :
       {"CON.prg", "nul.prg", "PRN.prg", "aux.prg", "COM1.prg", "lpt1.prg", "CONIN$.prg"}) {
    // Tried bare and inside a folder, because a reserved name can lead to its device from any
    // folder, and with an extension after it.
    EXPECT_EQ(programFailure(name), "Bad file name") << name;
    EXPECT_EQ(programFailure(folder_.pathOf(name)), "Bad file name") << name;
  }
  for (const char* name :
       {"con.txt", "NUL.htm", "prn.txt", "AUX.htm", "com9.txt", "LPT2.htm", "CONOUT$.txt"}) {
    EXPECT_EQ(listingFailure(name), "Bad file name") << name;
    EXPECT_EQ(listingFailure(folder_.pathOf(name)), "Bad file name") << name;
  }
  // A name that only begins like one is an ordinary file.
  EXPECT_NO_THROW(files_.createListing(folder_.pathOf("console.txt"))->close());
  // The refused listing names have left nothing behind in the folder.
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"console.txt"});
}

TEST_F(Win32FileSystemTest, FilesHeldByAnotherProgramArePermissionDenied) {
  // Both holds last until the end of the test, so each open below meets a file that is in use.
  const HeldFile program(widened(folder_.pathOf("game.prg")));
  const HeldFile listing(widened(folder_.pathOf("game.txt")));
  ASSERT_TRUE(program.held() && listing.held());
  EXPECT_EQ(programFailure(folder_.pathOf("game.prg")), "Permission denied");
  EXPECT_EQ(listingFailure(folder_.pathOf("game.txt")), "Permission denied");
}

TEST_F(Win32FileSystemTest, ListingIsWrittenExactlyAndReplacesWhatWasThere) {
  folder_.write("game.txt", "an old listing that is longer than the new one\r\n");
  auto listing = files_.createListing(folder_.pathOf("game.txt"));
  // The old text goes when the listing is created, before anything is written or closed.
  EXPECT_EQ(folder_.read("game.txt"), "");
  // A lone LF stays a lone LF, and a CR LF stays two bytes.
  listing->writeBytes("10 PRINT\r\n");
  // The explicit length keeps the NUL, where a plain literal would end: three characters of text,
  // Ctrl+Z, NUL and LF make 6.
  listing->writeBytes(std::string("20 \x1a\0\n", 6));
  listing->close();
  // The 10 bytes of the first write and the 6 of the second, with nothing left of the longer old
  // text.
  EXPECT_EQ(folder_.read("game.txt"), std::string("10 PRINT\r\n20 \x1a\0\n", 16));
  // Closing twice does no harm, but a write after the close is a failure at the writing site, not
  // the opening one.
  EXPECT_NO_THROW(listing->close());
  EXPECT_EQ(failureOf([&] { listing->writeBytes("x"); }, FaultSite::kWriteListing), "Device I/O error");
}

TEST_F(Win32FileSystemTest, ListingOpenFailuresGiveTheirMessages) {
  ASSERT_TRUE(::CreateDirectoryW(widened(folder_.pathOf("sub.txt")).c_str(), nullptr));
  struct Case {
    std::string name;
    const char* message;
  };
  // In the fifth name, C3 announces a two-byte UTF-8 character, and the bracket after it cannot be
  // its second byte.
  const Case cases[] = {
      {folder_.pathOf("nofolder/game.txt"), "Path not found"},
      {folder_.pathOf("sub.txt"), "Path/File access error"},
      {folder_.pathOf("*.txt"), "Bad file name"},
      {folder_.pathOf("game?.htm"), "Bad file name"},
      {folder_.pathOf("\xC3(.txt"), "Bad file name"},
      {folder_.pathOf("a|b.htm"), "Bad file name"},
  };
  for (const Case& c : cases) EXPECT_EQ(listingFailure(c.name), c.message) << c.name;
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"sub.txt"});
}

TEST_F(Win32FileSystemTest, ReadOnlyListingIsRefusedAndKeepsItsContent) {
  folder_.write("game.txt", "kept");
  const std::wstring path = widened(folder_.pathOf("game.txt"));
  // Windows does not delete a read-only file, so the attribute is taken off again both before the
  // skip and at the end.
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // Windows refuses to write a read-only file to everyone; wine, run as root, does not.
  const HANDLE probe =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The probe opens the existing file without writing, so the content is still there for the
  // checks below.
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this host lets a read-only file be written (wine as root)";
  }
  EXPECT_EQ(listingFailure(folder_.pathOf("game.txt")), "Path/File access error");
  EXPECT_EQ(folder_.read("game.txt"), "kept");
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32FileSystemTest, ListingThatIsTheProgramOrTheOtherListingThroughALinkIsRefused) {
  folder_.write("game.prg", "program");
  folder_.write("old.txt", "old listing");
  // Two more names for the program, and one more for the first listing.
  ASSERT_TRUE(::CreateHardLinkW(widened(folder_.pathOf("game.txt")).c_str(),
                                widened(folder_.pathOf("game.prg")).c_str(), nullptr));
  ASSERT_TRUE(::CreateHardLinkW(widened(folder_.pathOf("copy.htm")).c_str(),
                                widened(folder_.pathOf("game.prg")).c_str(), nullptr));
  // A hard link is a second name for the same file, so comparing names would miss it; only the
  // file's identity gives it away.
  ASSERT_TRUE(::CreateHardLinkW(widened(folder_.pathOf("old.htm")).c_str(),
                                widened(folder_.pathOf("old.txt")).c_str(), nullptr));

  // The read has to come first: it is what makes this file the run's program, which its other
  // names are then refused for.
  EXPECT_EQ(files_.readProgram(folder_.pathOf("game.prg"), 32767), "program");
  EXPECT_EQ(listingFailure(folder_.pathOf("game.txt")), "Path/File access error");
  EXPECT_EQ(listingFailure(folder_.pathOf("copy.htm")), "Path/File access error");
  EXPECT_EQ(folder_.read("game.prg"), "program");

  auto listing = files_.createListing(folder_.pathOf("old.txt"));
  EXPECT_EQ(folder_.read("old.txt"), "");
  // A file that is merely in use gives "Permission denied", as the held files show. This message
  // therefore means that the file was recognised as the open listing.
  EXPECT_EQ(listingFailure(folder_.pathOf("old.htm")), "Path/File access error");
  listing->close();
}

TEST_F(Win32FileSystemTest, TheFileOnStandardOutputIsNeverAListing) {
  folder_.write("game.txt", "old listing\r\n");
  // This handle shares reading and writing, so its share mode is not what stops the listing.
  const HANDLE output = ::CreateFileW(widened(folder_.pathOf("game.txt")).c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  files_.neverWrite(output);
  EXPECT_EQ(listingFailure(folder_.pathOf("game.txt")), "Path/File access error");
  EXPECT_EQ(folder_.read("game.txt"), "old listing\r\n") << "refused before it was emptied";
  // Another file is still a listing.
  files_.createListing(folder_.pathOf("game.htm"))->close();
  EXPECT_EQ(folder_.read("game.htm"), "");
  ::CloseHandle(output);
}

// The name's literal is split after \x9F because a hex escape takes in every hex digit that
// follows, and the "e" is one.
TEST_F(Win32FileSystemTest, Utf8NamesReachWindowsAsTheirCharacters) {
  // "Grüße" and "日本" in UTF-8, as a script sends them.
  auto listing =
      files_.createListing(folder_.pathOf("Gr\xC3\xBC\xC3\x9F"
                                          "e.txt"));
  listing->writeBytes("listing");
  listing->close();
  // The wide path spells the characters out: C3 BC must have become U+00FC and C3 9F U+00DF. Any
  // other conversion gives "(cannot open)".
  EXPECT_EQ(bytesAt(widened(folder_.path()) + L"/Gr\u00FC\u00DFe.txt"), "listing");

  // Now the other way round: the file is made under its UTF-16 name and then read by the UTF-8
  // one.
  const std::wstring program = widened(folder_.path()) + L"/\u65E5\u672C.prg";
  const HANDLE file =
      ::CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(file, "\x01\x10\x00\x00", 4, &written, nullptr));
  ::CloseHandle(file);
  EXPECT_EQ(files_.readProgram(folder_.pathOf("\xE6\x97\xA5\xE6\x9C\xAC.prg"), 32767),
            std::string("\x01\x10\x00\x00", 4));
}

}  // namespace

}  // namespace lumvane
