// The dialogue fuzz target's seeds replayed as tests, and its screen check tried on broken echoes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/dialogue_check.h"
#include "testing/screen_model.h"

namespace lumvane {

namespace {

// Replays each seed file through dialogueCheck, then types hand-written lines through
// checkDialogue at chosen widths and prompt lengths; both answer with an empty string when the
// screen held and with a report when it did not. The broken-echo test turns this round: it feeds
// bytes straight to a ScreenModel and calls checkLineOnScreen, so the checker itself is shown to
// refuse bad output and pass good. typed() builds the set-up that the hand-written lines share.
// Each test starts with SKIP_WITHOUT_SCREEN_MODEL, ahead of any use of the model.
const std::filesystem::path kCorpus = std::filesystem::path(LUMVANE_SOURCE_DIR) / "fuzz" / "dialogue_corpus";

// Stream-buffer iterators skip no white space, so the bytes come back as stored. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DialogueSetUp typed(std::size_t width, std::size_t promptLength, std::vector<std::string> reads) {
  DialogueSetUp setUp;
  setUp.width = width;
  setUp.promptLength = promptLength;
  // Sized before the next line moves reads away, which would leave no count to go by. One flag
  // goes with each read, all false until a test sets its own.
  setUp.late.assign(reads.size(), false);
  setUp.reads = std::move(reads);
  return setUp;
}

// One character of three bytes and two cells, so byte offsets and columns part ways in the lines
// below.
const std::string kHan = "\xe6\xbc\xa2";

TEST(DialogueCheck, EverySeedKeepsTheScreenWithTheEditor) {
  SKIP_WITHOUT_SCREEN_MODEL();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 8u) << "the seeds in " << kCorpus << " are missing";
  for (const auto& file : files) {
    const std::vector<std::uint8_t> data = bytesOf(file);
    EXPECT_EQ("", dialogueCheck(data.data(), data.size())) << file.filename();
  }
}

TEST(DialogueCheck, Utf8LinesHoldAtEveryWidthAndPrompt) {
  SKIP_WITHOUT_SCREEN_MODEL();
  const std::vector<std::string> lines = {
      "h\xc3\xa9\x7fllo\r",
      "\xc3\xa9\xc3\xa9x\x1b[H#\x1b[Fy\r",
      "abcdefg" + kHan + kHan + kHan + "\x1b[D\x1b[D\x7f\x1b[H" + kHan + "\r",
      "e\xcc\x81\xcc\x82x\x1b[D\x1b[D\xcc\x83\r",
      "\xff\xc3l\xc2\x85\xe2\x80\xae" + kHan + "\x1b[H\x1b[3~\r",
  };
  for (const std::string& line : lines) {
    for (const std::size_t width : {1, 2, 3, 4, 7, 10, 23, 40, 79, 80, 81, 96}) {
      // At width 10 the prompts are 0, 23, 9, 10 and 21 cells: among them the line starts in the
      // last cell of a row, right after a full row, and one cell into the third.
      for (const std::size_t prompt : {std::size_t{0}, std::size_t{23}, width - 1, width, 2 * width + 1}) {
        EXPECT_EQ("", checkDialogue(typed(width, prompt, {line})))
            << testing::PrintToString(line) << " at width " << width << ", prompt " << prompt;
      }
    }
  }
}

TEST(DialogueCheck, LineAtItsLimitHoldsAtNarrowAndWideRows) {
  SKIP_WITHOUT_SCREEN_MODEL();
  // Typed before Home are 250 + 3 + 3 + 2 + 2 + 1 = 261 bytes; one more wide character is then
  // typed at the start of the line.
  const std::string line =
      std::string(250, 'a') + kHan + kHan + "\xc3\xa9\xc3\xa9x\x1b[H\x1b[2~" + kHan + "\r";
  for (const std::size_t width : {1, 9, 80, 96})
    EXPECT_EQ("", checkDialogue(typed(width, 23, {line}))) << width;
}

TEST(DialogueCheck, ReadsCutAnywhereGiveTheSameLine) {
  SKIP_WITHOUT_SCREEN_MODEL();
  const std::string line = "a\xc3\xa9" + kHan + "\x1b[D\x1b[Dx\x1b[3~\r";
  // Both parts stay non-empty. Cut 2 falls between the bytes C3 and A9 of one character, and cut 7
  // between ESC and the rest of its sequence.
  for (std::size_t cut = 1; cut < line.size(); ++cut) {
    DialogueSetUp setUp = typed(7, 5, {line.substr(0, cut), line.substr(cut)});
    EXPECT_EQ("", checkDialogue(setUp)) << "cut at " << cut;
    setUp.late = {false, true};
    EXPECT_EQ("", checkDialogue(setUp)) << "cut at " << cut << ", the rest late";
  }
}

struct BrokenEcho {
  const char* fault;
  std::size_t width;
  std::string bytes;  // after a prompt of two cells
  std::string line;
  // A byte offset into line, not a column: after e and its two-byte mark it is 3, though one cell
  // is filled.
  std::size_t cursor;
  std::string report;
};

TEST(DialogueCheck, ReportsEachKindOfBrokenEcho) {
  SKIP_WITHOUT_SCREEN_MODEL();
  // Rows and columns count from 0 and the prompt stands on row 1. PP and ab should leave the
  // cursor at row 1 column 4; a return and ESC [3C leave it at column 3, which is what that case
  // expects to be reported.
  const BrokenEcho cases[] = {
      {"a byte that is not UTF-8 sent raw", 80, "h\xc3\r\x1b[4C", "h\xc3", 2, "byte C3 is no UTF-8"},
      {"the same, last of all", 80, "h\xc3", "h\xc3", 2, "byte 1 of the line should show as \"?\""},
      {"a C1 control sent raw", 80, "\xc2\x9b", "\xc2\x9b", 2, "C1 control U+009B"},
      {"DEL sent raw", 80, "a\x7f", "a\x7f", 2, "a DEL byte"},
      {"a format character sent raw", 80, "\xe2\x80\xae", "\xe2\x80\xae", 3, "should show as \"P\""},
      {"the backspace of old, half a character left", 80, "h\xc3\xa9\r\x1b[2Ch\xc3\x1b[J\r\x1b[4C", "h\xc3",
       2, "byte C3 is no UTF-8"},
      {"the home and end of old, counting bytes", 80,
       "\xc3\xa9\xc3\xa9x\r\x1b[2C\xc3\xa9\xc3\xa9x\x1b[J\r\x1b[2C\r\x1b[2C#\xc3\xa9\xc3\xa9x\x1b[J\r\x1b[3C"
       "\r\x1b[2C#\xc3\xa9\xc3\xa9x\x1b[J\r\x1b[8Cy",
       "#\xc3\xa9\xc3\xa9xy", 7, "should show as \"y\""},
      {"text past the row's end", 4, "abc", "abc", 3, "the terminal wrapped it"},
      {"a full row left for the terminal to wrap", 4, "ab", "ab", 1, "waits for the terminal's wrap"},
      {"a wide character in the last cell", 4, "a" + kHan, "a" + kHan, 4, "the terminal wrapped it"},
      {"a mark sent after a move", 80, "e\r\x1b[3C\xcc\x81", "e\xcc\x81", 3, "after the cursor moved"},
      {"a sequence the terminal does not know", 80, "ab\x1b[5q", "ab", 2, "sequence ESC [5 q"},
      {"a sequence that erases the whole row", 80, "ab\x1b[2K", "ab", 2, "the prompt should show as \"P\""},
      {"the cursor above the line", 80, "ab\x1b[1A", "ab", 2, "the cursor stands at row 0 column 4"},
      {"the row above written over", 80, "ab\x1b[1A\rx\x1b[1B\r\x1b[4C", "ab", 2,
       "the row above the prompt should show as \"#\" at row 0 column 0"},
      {"the row above erased", 80, "ab\x1b[1A\x1b[J\x1b[1B\r\x1b[2Cab", "ab", 2,
       "the row above the prompt should show as \"#\" at row 0 column 4"},
      {"text left after the line", 80, "abc\r\x1b[4C", "ab", 2, "left over"},
      {"a glyph that is wrong", 80, "ax", "ab", 2, "should show as \"b\""},
      {"the cursor in the wrong place", 80, "ab\r\x1b[3C", "ab", 2, "the cursor stands at row 1 column 3"},
      {"a wide character not moved to the next row", 4, "a" + kHan + "\r\n", "a" + kHan, 4,
       "the terminal wrapped it"},
      {"the cell before a moved wide character not cleared", 4, "ab\r\x1b[3Cz\r\n" + kHan, "a" + kHan, 4,
       "left over at row 1 column 3"},
      {"the prompt overwritten", 80, "\rab", "ab", 2, "the prompt should show as \"P\""},
      {"a cursor inside a glyph", 80, "\xc3\xa9", "\xc3\xa9", 1, "inside a glyph"},
  };
  for (const BrokenEcho& c : cases) {
    ScreenModel screen = dialogueScreen(c.width, 4);
    screen.feed("PP" + c.bytes);
    const std::string report = checkLineOnScreen(screen, c.width, 2, c.line, c.cursor, CursorAt::kCursor);
    // A search, as the report may say more than the expected part. An empty report, a fault gone
    // unseen, fails here too.
    EXPECT_NE(report.find(c.report), std::string::npos) << c.fault << ": " << report;
  }
  // The same lines drawn well pass.
  const BrokenEcho good[] = {
      {"a wide character moved to the next row", 4, "a \r\n" + kHan, "a" + kHan, 4, ""},
      {"a full row ended", 4, "ab\r\n\x1b[1A\r\x1b[3C", "ab", 1, ""},
      {"a mark with its character", 80, "e\xcc\x81", "e\xcc\x81", 3, ""},
      {"bytes shown as \"?\"", 80, "h???", "h\xc3\x7f\xe2\x80\xae", 6, ""},
  };
  for (const BrokenEcho& c : good) {
    ScreenModel screen = dialogueScreen(c.width, 4);
    screen.feed("PP" + c.bytes);
    EXPECT_EQ("", checkLineOnScreen(screen, c.width, 2, c.line, c.cursor, CursorAt::kCursor)) << c.fault;
  }
}

TEST(DialogueCheck, MarksPastWhatACellKeepsAreNotAsked) {
  SKIP_WITHOUT_SCREEN_MODEL();
  std::string line = "o";
  for (int i = 0; i < 2 * ScreenModel::kMarksKept; ++i) line += "\xcc\x81";
  EXPECT_EQ("", checkDialogue(typed(10, 2, {line + "x\r"})));
  ScreenModel screen = dialogueScreen(10, 4);
  screen.feed("PPo\xcc\x81x");
  // Here the cell got one mark where the line has 2 * kMarksKept, so the check must still
  // complain: letting surplus marks go must not excuse the ones a cell can hold.
  EXPECT_NE(
      checkLineOnScreen(screen, 10, 2, line + "x", line.size() + 1, CursorAt::kCursor).find("should show"),
      std::string::npos)
      << "the marks a cell keeps are still asked for";
}

TEST(DialogueCheck, CharactersTheTerminalSizesOtherwiseAreTypedAsOnesItSizesAlike) {
  SKIP_WITHOUT_SCREEN_MODEL();
  // The program and the terminal disagree on these: two cells or one, a mark or a character.
  const std::string otherwise[] = {"\xf0\x96\xbf\xa1", "\xd2\x87", "\xe2\xba\x9a"};
  for (const std::string& character : otherwise) {
    // The prompt and the a take three cells: at width 3 the next character opens a new row, at
    // width 4 it meets the last cell, where one cell or two makes a difference.
    for (const std::size_t width : {3, 4, 80}) {
      EXPECT_EQ("", checkDialogue(typed(width, 2, {"a" + character + "b" + character + "\x1b[D\x7f\r"})))
          << testing::PrintToString(character) << " at width " << width;
    }
  }
  // Bytes typed apart that make such a character in the line: U+089B, a mark to the program.
  EXPECT_EQ("", checkDialogue(typed(80, 2, {"x\xa2\x9b", "\x1b[D", "\x1b[D", "\xe0", "y\r"})));
}

}  // namespace

}  // namespace lumvane
