// File system faults met by the built program: the report line, the exit status, and the files left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <algorithm>
#include <string>
#include <vector>

#include "pty_session.h"
#include "scratch_folder.h"

namespace {

// 10 PRINT "HELLO, WORLD" / 20 GOTO 10 / 30 REM ...: a text listing of about a hundred bytes.
const std::string kProgram = programFile({
    {10, "\x99 \"HELLO, WORLD\""},
    {20, "\x89 10"},
    {30, "\x8f THE LISTING OF THIS PROGRAM IS LONGER THAN THE FILE SIZE LIMIT"},
});

std::string printable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) text += c == '\n' ? std::string("\\n") : std::string(1, c);
  return text;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

bool isUpperHex(const std::string& text) {
  return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// The report is the last line, on a line of its own, and nothing waits for a key after it.
::testing::AssertionResult endsWithReport(const std::string& output, const std::string& message) {
  const std::string head = message + " in module LUMVANE  at address ";
  // The code location is the program's own choice; its form, "XXXX:XXXX" in upper-case hexadecimal, is not.
  const std::size_t lineSize = head.size() + 9;
  const std::size_t start = output.size() - std::min(output.size(), lineSize + 1);
  const std::string line = output.substr(start);
  if (output.size() > lineSize + 1 && output[start - 1] == '\n' && line.back() == '\n' &&
      line.compare(0, head.size(), head) == 0 && isUpperHex(line.substr(head.size(), 4)) &&
      line[head.size() + 4] == ':' && isUpperHex(line.substr(head.size() + 5, 4))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no report \"" << message << "\" at the end of: " << printable(output);
}

PipedResult runIn(const ScratchFolder& folder, const std::string& input, rlim_t openFiles = 0,
                  rlim_t fileSize = 0) {
  PipedRun run;
  run.input = input;
  run.directory = folder.path();
  run.openFileLimit = openFiles;
  run.fileSizeLimit = fileSize;
  return runPiped(run);
}

bool isFolder(const ScratchFolder& folder, const std::string& name) {
  struct stat status {};
  return ::stat(folder.pathOf(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void makeFolder(const ScratchFolder& folder, const std::string& name) {
  ASSERT_EQ(0, ::mkdir(folder.pathOf(name).c_str(), 0755)) << name;
}

}  // namespace

TEST(FaultMatrix, EachFaultIsReportedAndLeavesTheFilesAsTheRulesAllow) {
  struct Case {
    const char* fault;
    std::function<void(const ScratchFolder&)> prepare;
    const char* input;
    const char* message;
    std::vector<std::string> filesAfter;
    std::function<void(const ScratchFolder&)> check;
  };
  const auto game = [](const ScratchFolder& f) { f.write("game.prg", kProgram); };
  const auto nothing = [](const ScratchFolder&) {};
  const Case cases[] = {
      {"missing folder", game, "nodir/game\nyyn", "Path not found", {"game.prg"}, nothing},
      {"a file as folder", game, "game.prg/x\nyyn", "Path not found", {"game.prg"}, nothing},
      {"folder as program",
       [](const ScratchFolder& f) { makeFolder(f, "dir.prg"); },
       "dir\nyyn", "Path/File access error", {"dir.prg"},
       [](const ScratchFolder& f) { EXPECT_TRUE(isFolder(f, "dir.prg")); }},
      {"folder as text listing",
       [&game](const ScratchFolder& f) {
         game(f);
         makeFolder(f, "game.txt");
       },
       "game\nyyn", "Path/File access error", {"game.prg", "game.txt"},
       [](const ScratchFolder& f) { EXPECT_TRUE(isFolder(f, "game.txt")); }},
      {"folder as HTML listing, after the text listing was opened",
       [&game](const ScratchFolder& f) {
         game(f);
         f.write("game.txt", "old listing\r\n");
         makeFolder(f, "game.htm");
       },
       "game\nyyn", "Path/File access error", {"game.htm", "game.prg", "game.txt"},
       [](const ScratchFolder& f) {
         // Opened, so emptied, and never written.
         EXPECT_EQ("", f.read("game.txt"));
         EXPECT_TRUE(isFolder(f, "game.htm"));
       }},
      {"star in the name, the file present",
       [](const ScratchFolder& f) { f.write("ga*me.prg", kProgram); },
       "ga*me\nyyn", "Bad file name", {"ga*me.prg"}, nothing},
      {"question mark in the name",
       [](const ScratchFolder& f) { f.write("ga?me.prg", kProgram); },
       "ga?me\nyyn", "Bad file name", {"ga?me.prg"}, nothing},
      {"file not found, its listings present",
       [](const ScratchFolder& f) {
         f.write("nothere.txt", "old listing\r\n");
         f.write("nothere.htm", "<HTML>old</HTML>\r\n");
       },
       "nothere\nyyn", "File not found", {"nothere.htm", "nothere.txt"},
       [](const ScratchFolder& f) {
         EXPECT_EQ("old listing\r\n", f.read("nothere.txt"));
         EXPECT_EQ("<HTML>old</HTML>\r\n", f.read("nothere.htm"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder folder;
    c.prepare(folder);
    const PipedResult result = runIn(folder, c.input);
    EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
    EXPECT_TRUE(endsWithReport(result.output, c.message));
    EXPECT_EQ("", result.errors);
    EXPECT_EQ(c.filesAfter, folder.names());
    c.check(folder);
  }
}

TEST(FaultMatrix, TooManyOpenFilesForTheHtmlListing) {
  if (kSanitizedBuild) {
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own to check the program, and finds none";
  }
  ScratchFolder folder;
  folder.write("game.prg", kProgram);
  folder.write("game.txt", "old listing\r\n");
  // Standard input, output and error, and one more: the program file is closed after it is read, so the
  // text listing gets the one left and the HTML listing none.
  const PipedResult result = runIn(folder, "game\nyyn", 4);
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Too many files"));
  EXPECT_EQ("", result.errors);
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
  EXPECT_EQ("", folder.read("game.txt"));
}

TEST(FaultMatrix, FullDiskKeepsWhatFitted) {
  ScratchFolder clean;
  clean.write("game.prg", kProgram);
  ASSERT_TRUE(runIn(clean, "game\nyn").status.exitedWith(0));
  const std::string listing = clean.read("game.txt");
  constexpr rlim_t kRoom = 64;
  ASSERT_GT(listing.size(), kRoom);

  ScratchFolder full;
  full.write("game.prg", kProgram);
  const PipedResult result = runIn(full, "game\nyn", 0, kRoom);
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Disk full"));
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(listing.substr(0, kRoom), full.read("game.txt"));
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), full.names());
}

TEST(FaultMatrix, ReadOnlyListingIsRefusedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which may write to a read-only file";
  ScratchFolder folder;
  folder.write("game.prg", kProgram);
  folder.write("game.txt", "old listing\r\n");
  ASSERT_EQ(0, ::chmod(folder.pathOf("game.txt").c_str(), 0444));
  const PipedResult result = runIn(folder, "game\nyyn");
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Path/File access error"));
  EXPECT_EQ("old listing\r\n", folder.read("game.txt"));
  // The text listing is opened first, so the page is never created.
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
}

TEST(FaultMatrix, ProgramOverTheSizeLimitEndsWithBadRecordNumber) {
  constexpr std::size_t kReadable = 32767;
  const std::string body = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWX";
  std::vector<ProgramLine> lines;
  for (unsigned number = 10; lines.size() * (body.size() + 5) < kReadable + 500; number += 10) {
    lines.push_back({number, body});
  }
  // What the walk can write before it needs the byte past the limit: whole lines, then the one begun.
  std::string expected;
  std::size_t position = 2;
  for (const ProgramLine& line : lines) {
    if (position + 4 > kReadable) break;
    position += 4;
    expected += std::to_string(line.number) + " ";
    const std::size_t fits = std::min(body.size(), kReadable - position);
    expected += body.substr(0, fits);
    position += fits;
    if (fits < body.size() || position >= kReadable) break;
    ++position;
    expected += "\r\n";
  }
  ASSERT_NE(expected.substr(expected.size() - 2), "\r\n") << "the limit should fall inside a line";

  ScratchFolder folder;
  folder.write("game.prg", programFile(lines));
  const PipedResult result = runIn(folder, "game\nyyn");
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Bad record number"));
  EXPECT_EQ(expected, folder.read("game.txt"));
  const std::string page = folder.read("game.htm");
  const std::string lastLine = expected.substr(expected.rfind("\r\n") + 2);
  const std::string pageEnd = "<FONT COLOR=blue> " + lastLine.substr(0, lastLine.find(' ') + 1) + "</FONT>" +
                              lastLine.substr(lastLine.find(' ') + 1);
  ASSERT_GE(page.size(), pageEnd.size());
  EXPECT_EQ(pageEnd, page.substr(page.size() - pageEnd.size()));
  EXPECT_EQ(std::string::npos, page.find("</PRE>"));
}
