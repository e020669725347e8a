// The fuzz target's seed corpus replayed as tests, generated programs with every answer, and the
// invariant checks tried on broken listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "testing/plain_listing.h"
#include "testing/test_files.h"
#include "testing/walk_check.h"

namespace lumvane {

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(LUMVANE_SOURCE_DIR) / "fuzz" / "corpus";
// Seeds past the fuzz run's input limit, kept apart so that the fuzzer does not grow its inputs to them.
const std::filesystem::path kLargeCorpus =
    std::filesystem::path(LUMVANE_SOURCE_DIR) / "fuzz" / "large_corpus";

// The seeds of both sets.
std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& folder : {kCorpus, kLargeCorpus}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  // Directory iteration has no set order. Sorting makes each run walk the files in one sequence,
  // which matters where one rig walks them in turn and the earlier walks decide what could be left
  // behind.
  std::sort(files.begin(), files.end());
  return files;
}

// The pointer looks into the string given, so that string must stay alive and unchanged while the
// pointer is in use.
const std::uint8_t* bytesOf(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

WalkOutputs walkString(const std::string& bytes) { return walkBytes(bytesOf(bytes), bytes.size()); }

// 10 PRINT "HI" and 20 A&B<C, both lines free of graphics characters.
const std::string kTwoLines(
    "\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00"
    "\x16\x10\x14\x00\x41\x26\x42\x3c\x43\x00\x00\x00",
    25);

// Returns nothing because ASSERT_NE needs a void function. A failed search marks the test failed
// and leaves the bytes as they were, so a case whose pattern has gone out of date can't pass
// unnoticed; the caller itself still runs on.
void replaceFirst(std::string& bytes, const std::string& from, const std::string& to) {
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
}

// Up to ten lines of up to 70 bytes, the bytes that matter to the listings often among them; now and
// then the file is cut short.
std::string randomProgram(std::mt19937& random) {
  // The quote stands in three of the twenty places, so quoted stretches open and close often
  // within one line. No entry is zero, since a zero byte ends a line.
  static const std::uint8_t kInteresting[] = {0x22, 0x22, 0x22, 0x99, 0x93, 0xCB, 0xA4, 0xB1, 0xB3, 0xFF,
                                              0x26, 0x3C, 0x3E, 0x5E, 0x20, 0x41, 0xDE, 0xE0, 0xA0, 0x12};
  // The standard fixes the output of mt19937 but not that of its distributions, so a plain
  // remainder gives the same programs on every platform. n must not be zero.
  const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string file = {static_cast<char>(below(256)), static_cast<char>(below(256))};
  const unsigned lineCount = below(10);
  for (unsigned line = 0; line < lineCount; ++line) {
    const unsigned link = 1 + below(65535);
    const unsigned number = below(65536);
    file += {static_cast<char>(link & 0xFF), static_cast<char>(link >> 8), static_cast<char>(number & 0xFF),
             static_cast<char>(number >> 8)};
    const unsigned length = below(70);
    for (unsigned i = 0; i < length; ++i) {
      // The second choice gives 1 to 255, again leaving out zero, so that the body ends only at
      // the terminator added below.
      const unsigned byte = below(2) == 0 ? kInteresting[below(sizeof kInteresting)] : 1 + below(255);
      file += static_cast<char>(byte);
    }
    file += '\0';
  }
  file += std::string(2, '\0');
  // One file in five is cut to between nothing and its full length. The cut may fall within a
  // link, a line number or the load address, and an empty file is possible too.
  if (below(5) == 0) file.resize(below(static_cast<unsigned>(file.size()) + 1));
  return file;
}

}  // namespace

TEST(WalkCheck, EveryCorpusFileKeepsTheInvariants) {
  const std::vector<std::filesystem::path> files = corpusFiles();
  // Without this floor an empty folder would let the loop below pass with nothing checked.
  ASSERT_GE(files.size(), 8u) << "the seed corpus in " << kCorpus << " is missing";
  for (const auto& file : files) {
    const std::string bytes = readAll(file);
    // An empty string means that every check held; otherwise the string is the report, and the
    // comparison prints it.
    EXPECT_EQ("", walkCheck(bytesOf(bytes), bytes.size())) << file.filename();
  }
}

TEST(WalkCheck, CorpusReachesTheSizeLimitAndThePageFoot) {
  int limited = 0;
  int footed = 0;
  for (const auto& file : corpusFiles()) {
    const WalkOutputs outputs = walkString(readAll(file));
    if (outputs.limitReached) {
      ++limited;
      // A walk stopped by the size limit must leave its page without the closing foot. The two
      // counts then show that the corpus holds seeds for both endings.
      EXPECT_EQ(outputs.html.find("</PRE>"), std::string::npos) << file.filename();
    } else {
      ++footed;
    }
  }
  EXPECT_GE(limited, 1);
  EXPECT_GE(footed, 1);
}

TEST(WalkCheck, GeneratedProgramsKeepTheInvariantsWithEveryAnswer) {
  std::mt19937 random(20240611);
  // The last path holds a space and an ampersand, characters that need care inside an HTML
  // attribute.
  const char* const imagePaths[] = {"", "img/", "pics and&more/"};
  for (int program = 0; program < 300; ++program) {
    const std::string file = randomProgram(random);
    WalkAnswers answers;
    // The answers change with different periods so that they mix. Program 15, for example, has
    // graphics on, an empty image path, screenShowsPieces off and Esc at poll 1.
    answers.graphics = program % 2 == 1;
    answers.imagePath = answers.graphics ? imagePaths[program % 3] : "";
    answers.screenShowsPieces = program % 4 < 2;
    answers.escapeAt = program % 5 == 0 ? program % 7 : -1;
    SCOPED_TRACE(testing::Message() << "program " << program);
    const WalkOutputs outputs = walkBytes(bytesOf(file), file.size(), answers);
    EXPECT_EQ("", checkWalkOutputs(outputs));
    EXPECT_EQ("", checkAgainstPlainListing(bytesOf(file), file.size(), answers, outputs));
    // The largest generated file has 2 + 9 * 74 + 2 = 670 bytes, far too few to reach a size
    // limit.
    EXPECT_FALSE(outputs.limitReached);
    // A walk may end before the poll that would answer Esc: with escapeAt 6 and only three lines,
    // escapePoll stays -1 and both sides are false. A stop at another poll, or one nobody asked
    // for, fails.
    EXPECT_EQ(outputs.escapePoll >= 0, answers.escapeAt >= 0 && outputs.escapePoll == answers.escapeAt);
  }
}

// The fuzz target walks every input on one rig: a walk must leave nothing behind for the next.
TEST(WalkCheck, RigGivesEachWalkWhatAFreshOneWould) {
  std::vector<std::string> files;
  for (const auto& file : corpusFiles()) files.push_back(readAll(file));
  ASSERT_FALSE(files.empty());
  WalkRig rig;
  // The second round presses Esc at poll 1, so walks broken off early also come before others on
  // the rig, and each file is met again after all the rest.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& file : files) {
      // The same file under each set of answers in turn, so that the page writers are shared too.
      for (const bool graphics : {false, true}) {
        WalkAnswers answers;
        answers.graphics = graphics;
        answers.imagePath = graphics ? "img/" : "";
        answers.escapeAt = round == 1 ? 1 : -1;
        answers.screenShowsPieces = graphics;
        const WalkOutputs fresh = walkBytes(bytesOf(file), file.size(), answers);
        // This result is bound by reference, so all comparisons come before the rig's next walk.
        const WalkOutputs& reused = rig.walk(bytesOf(file), file.size(), answers);
        EXPECT_EQ(reused.console, fresh.console);
        EXPECT_EQ(reused.text, fresh.text);
        EXPECT_EQ(reused.html, fresh.html);
        EXPECT_EQ(reused.limitReached, fresh.limitReached);
        EXPECT_EQ(reused.escapePoll, fresh.escapePoll);
        EXPECT_EQ(reused.otherFailure, fresh.otherFailure);
      }
    }
  }
}

TEST(WalkCheck, SeesTheListingOfASmallProgram) {
  WalkAnswers answers;
  const WalkOutputs outputs = walkBytes(bytesOf(kTwoLines), kTwoLines.size(), answers);
  // The address is the file's first two bytes, low byte first: 01 10 gives $1001.
  EXPECT_EQ("LOAD address $1001", outputs.loadAddressLine);
  EXPECT_EQ("LOAD address $1001\r\n10 PRINT \"HI\"\r\n20 A&B<C\r\n", outputs.console);
  EXPECT_EQ("10 PRINT \"HI\"\r\n20 A&B<C\r\n", outputs.text);
  EXPECT_NE(outputs.html.find("<FONT COLOR=blue> 20 </FONT>A&amp;B&lt;C\r\n"), std::string::npos)
      << outputs.html;
  EXPECT_FALSE(outputs.limitReached);
  EXPECT_EQ(outputs.escapePoll, -1);
  EXPECT_EQ("", checkWalkOutputs(outputs));

  answers.escapeAt = 0;
  const WalkOutputs stopped = walkBytes(bytesOf(kTwoLines), kTwoLines.size(), answers);
  EXPECT_EQ("10 PRINT \"HI\"\r\n", stopped.text);
  EXPECT_EQ(stopped.escapePoll, 0);
  EXPECT_EQ("", checkWalkOutputs(stopped));
}

TEST(WalkCheck, ReportsEachKindOfBrokenListing) {
  const struct {
    const char* fault;
    std::function<void(WalkOutputs&)> breakIt;
    // A fragment of the expected message, so that a case passes only if its own fault is the one
    // reported.
    const char* report;
  } cases[] = {
      {"font left open", [](WalkOutputs& o) { replaceFirst(o.html, "\"</FONT>", "\""); }, "left open"},
      {"font closed unopened", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;", "</FONT>A&amp;"); },
       "not open"},
      {"font inside a font",
       [](WalkOutputs& o) { replaceFirst(o.html, "\"HI", "\"<FONT COLOR=red>HI</FONT>"); }, "inside another"},
      {"foot missing", [](WalkOutputs& o) { o.html.erase(o.html.find("</PRE>")); }, "foot"},
      {"foot after the limit", [](WalkOutputs& o) { o.limitReached = true; },
       "more after the last listing line"},
      {"walk on after Esc",
       [](WalkOutputs& o) {
         // With limitReached alone, the foot still on the page is what gets reported. Adding an
         // Esc at poll 0 makes the two endings contradict each other.
         o.limitReached = true;
         o.escapePoll = 0;
       },
       "after Esc"},
      {"console differs", [](WalkOutputs& o) { replaceFirst(o.console, "HI", "HO"); }, "the console shows"},
      {"load line missing", [](WalkOutputs& o) { o.loadAddressLine = "LOAD address $0000"; },
       "does not start with"},
      {"page shows other text", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A&amp;b"); },
       "the text listing has"},
      {"raw ampersand", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A&B"); },
       "starts no character reference"},
      {"unclosed tag", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A<B"); }, "closing"},
      {"bare bracket", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A>B"); }, "outside a tag"},
      {"page without its load address line",
       [](WalkOutputs& o) { replaceFirst(o.html, "&nbsp;LOAD", "LOAD"); }, "an empty line after <PRE>"},
      {"line missing from the page",
       [](WalkOutputs& o) {
         // Text and console get the same extra line, so they still agree and only the page is
         // short of it.
         o.text += "30 X\r\n";
         o.console += "30 X\r\n";
       },
       "listing lines"},
      {"text ends inside a line",
       [](WalkOutputs& o) {
         o.text += "30 X";
         o.console += "30 X";
       },
       "inside a line"},
      {"stray line feed in the text",
       [](WalkOutputs& o) {
         // Again both listings change alike; otherwise the difference between them could be
         // reported instead of the lone line feed.
         replaceFirst(o.text, "HI", "H\nI");
         replaceFirst(o.console, "HI", "H\nI");
       },
       "stray CR or LF"},
      {"walk failed", [](WalkOutputs& o) { o.otherFailure = "Device I/O error"; }, "Device I/O error"},
  };
  WalkOutputs good = walkBytes(bytesOf(kTwoLines), kTwoLines.size(), WalkAnswers{});
  // The untouched outputs must pass first, or a report below might not come from the break. Each
  // case then works on its own copy.
  ASSERT_EQ("", checkWalkOutputs(good));
  for (const auto& c : cases) {
    WalkOutputs broken = good;
    c.breakIt(broken);
    const std::string report = checkWalkOutputs(broken);
    EXPECT_NE(report.find(c.report), std::string::npos) << c.fault << ": " << report;
  }
}

TEST(PlainListing, ListsASmallProgramWithItsColours) {
  // 10 PRINT "HI" and 65535 {PI}^ "{C=6}^", the keyword 0x99 and the caret 0x5E once outside and once inside.
  const std::string file =
      kTwoLines.substr(0, 13) + std::string("\x01\x02\xff\xff\xff\x5e\x22\x99\x5e\x22\x00\x00\x00", 13);
  const PlainListing plain = plainListing(bytesOf(file), file.size(), -1);
  EXPECT_EQ("10 PRINT \"HI\"\r\n65535 {PI}^\"{C=6}{U ARROW}\"\r\n", plain.text);
  EXPECT_EQ("LOAD address $1001\r\n" + plain.text, plain.console);
  const std::string white(1, 15);
  // One colour number for each console character, line ends included: 20 for the load address
  // line, then 3 for "10 ", 5 for PRINT, 1 for the space, 4 for the quoted HI and 2 for CR LF. In
  // the second line the quoted part takes 1 + 5 + 9 + 1 = 16.
  const std::string colours = std::string(20, 15) + std::string(3, 1) + std::string(5, 4) + white +
                              std::string(4, 2) + std::string(2, 15) + std::string(6, 1) + std::string(4, 4) +
                              white + std::string(16, 2) + std::string(2, 15);
  EXPECT_EQ(colours, plain.colours);
  EXPECT_FALSE(plain.limitReached);

  // Stopped after the first line record; cut off by the reader's limit inside a line body.
  EXPECT_EQ("10 PRINT \"HI\"\r\n", plainListing(bytesOf(file), file.size(), 0).text);
  // Six bytes of load address, link and line number, then a body with no terminator. The limit of
  // 32767 counts those six, so 32761 letters are listed and no line end follows.
  std::string endless = kTwoLines.substr(0, 6) + std::string(40000, 'A');
  const PlainListing cut = plainListing(bytesOf(endless), endless.size(), -1);
  EXPECT_TRUE(cut.limitReached);
  EXPECT_EQ("10 " + std::string(32767 - 6, 'A'), cut.text);
}

TEST(PlainListing, CatchesAWrongNameNumberOrColour) {
  const struct {
    const char* fault;
    // Colours share their index with the console: PRINT starts at 20 + 3 = 23, so setting that one
    // entry miscolours just its first letter.
    std::function<void(WalkOutputs&)> breakIt;
    const char* report;
  } cases[] = {
      {"keyword misspelt",
       [](WalkOutputs& o) {
         // Both listings are misspelt alike, so comparing them with each other would show nothing;
         // only the separately made plain listing reveals it.
         replaceFirst(o.text, "PRINT", "PRIMT");
         replaceFirst(o.console, "PRINT", "PRIMT");
       },
       "the text listing holds \"10 PRIMT"},
      {"line number cut",
       [](WalkOutputs& o) {
         replaceFirst(o.text, "20 A", "2 A");
         replaceFirst(o.console, "20 A", "2 A");
         // The console lost one character, so one colour goes too and the lengths still match.
         o.colours.erase(0, 1);
       },
       "the plain listing has \"20 A"},
      {"screen alone wrong", [](WalkOutputs& o) { replaceFirst(o.console, "HI", "HO"); }, "the screen holds"},
      {"keyword in white", [](WalkOutputs& o) { o.colours[o.console.find("PRINT")] = 15; },
       "is shown in colour 15, not 4"},
      {"quote in white", [](WalkOutputs& o) { o.colours[o.console.find('"')] = 15; },
       "is shown in colour 15, not 2"},
      {"size limit made up", [](WalkOutputs& o) { o.limitReached = true; }, "stopped at a size limit"},
  };
  WalkAnswers answers;
  const WalkOutputs good = walkBytes(bytesOf(kTwoLines), kTwoLines.size(), answers);
  ASSERT_EQ("", checkAgainstPlainListing(bytesOf(kTwoLines), kTwoLines.size(), answers, good));
  for (const auto& c : cases) {
    WalkOutputs broken = good;
    c.breakIt(broken);
    const std::string report =
        checkAgainstPlainListing(bytesOf(kTwoLines), kTwoLines.size(), answers, broken);
    EXPECT_NE(report.find(c.report), std::string::npos) << c.fault << ": " << report;
  }
  // A plain stream has no colours to compare.
  WalkOutputs uncoloured = good;
  uncoloured.coloured = false;
  // These same white entries would be reported on a coloured stream, as the cases above show; with
  // coloured off they must be ignored.
  uncoloured.colours.assign(good.colours.size(), 15);
  EXPECT_EQ("", checkAgainstPlainListing(bytesOf(kTwoLines), kTwoLines.size(), answers, uncoloured));
}

}  // namespace lumvane
