/*
 * Feeds raw keyboard bytes to a PlainLine and compares the text, cursor and cell count it ends
 * with against values worked out by hand. Every line comes from typed(), which runs a whole input
 * through decoding, key application and end of input, so a test sees the final state and not the
 * steps between. Further tests cover the byte limit and the wording of differenceFrom().
 * testCells() stands in for a width table, which keeps the expected cells independent of one.
 */
#include "testing/plain_line.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvane {

namespace {

const std::string kHan = "\xe6\xbc\xa2";  // two cells
const std::string kAcute = "\xcc\x81";    // a mark
const std::string kEAcute = "\xc3\xa9";   // one cell

// The cells that a terminal gives the few characters these tests type.
int testCells(std::string_view character) {
  if (character == kHan) return 2;
  if (character == kAcute) return 0;
  return 1;
}

// The order matters. timeOut() must come before the keys are applied, or a trailing Esc would
// never be queued and "abc\x1b" would keep its text. endOfInput() comes last because an unfinished
// character is held only once its keys have been applied.
PlainLine typed(const std::string& bytes, std::size_t maxLength = 255) {
  PlainLine line(maxLength, testCells);
  line.feed(bytes);
  line.timeOut();
  while (line.hasKey()) line.applyKey();
  line.endOfInput();
  return line;
}

}  // namespace

// In the case "\xc3\x1b[C\xa9", Right first types the held C3 as a character of its own, then
// finds the cursor already at the end; A9 lands beside it, and split() reads the two bytes again
// as one character: cursor byte 2, one cell.
TEST(PlainLine, ReadsTheEditingKeysFromTheBytes) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
    // A byte offset, so it parts from `cells` on wide characters: kHan and "a" give 4 bytes but 3
    // cells.
    std::size_t cursor;
    std::size_t cells;
  } cases[] = {
      {"letters", "abc", "abc", 3, 3},
      {"Left, then a letter", "abc\x1b[Dx", "abxc", 3, 3},
      {"Left twice", "abc\x1b[D\x1b[D", "abc", 1, 1},
      {"Left as the keypad sends it", "abc\x1bOD", "abc", 2, 2},
      {"Left with Ctrl held", "abc\x1b[1;5D", "abc", 2, 2},
      {"Right at the end", "ab\x1b[C", "ab", 2, 2},
      {"Home, then Right", "abc\x1b[H\x1b[C", "abc", 1, 1},
      {"Home as a tilde key, End", "abc\x1b[1~\x1b[4~", "abc", 3, 3},
      {"Backspace", "abc\x08", "ab", 2, 2},
      {"DEL as Backspace, after Left", "abc\x1b[D\x7f", "ac", 1, 1},
      {"Backspace at the start", "ab\x1b[H\x7f", "ab", 0, 0},
      {"Delete", "abc\x1b[H\x1b[3~", "bc", 0, 0},
      {"Insert toggles overwriting", "abc\x1b[H\x1b[2~xy", "xyc", 2, 2},
      {"Esc alone clears the line", "abc\x1b", "", 0, 0},
      {"Esc and a letter: Alt held", "abc\x1bx", "x", 1, 1},
      {"Up, Down and F1 do nothing", "ab\x1b[A\x1b[B\x1bOP\x1b[[A", "ab", 2, 2},
      {"a sequence too long is dropped", "ab\x1b[11111111111111111D", "ab", 2, 2},
      {"a control character types nothing", "a\tb", "ab", 2, 2},
      {"Enter ends the line", "ab\rcd", "ab", 2, 2},
      {"a wide character", kHan + "a", kHan + "a", 4, 3},
      {"Left over a wide character", kHan + "\x1b[D", kHan, 0, 0},
      {"Left over a mark and its letter", "ae" + kAcute + "\x1b[D", "ae" + kAcute, 1, 1},
      {"Backspace takes the mark with its letter", "ae" + kAcute + "\x7f", "a", 1, 1},
      {"a character cut by a key is typed as its bytes", "\xc3\x1b[Da", "a\xc3", 1, 1},
      {"bytes typed apart make a character", "\xc3\x1b[C\xa9", kEAcute, 2, 1},
      {"a byte that is no UTF-8", "\xff", "\xff", 1, 1},
  };
  for (const auto& c : cases) {
    const PlainLine line = typed(c.bytes);
    EXPECT_EQ(c.text, line.text()) << c.what;
    EXPECT_EQ(c.cursor, line.cursorByte()) << c.what;
    EXPECT_EQ(c.cells, line.cursorCells()) << c.what;
  }
  EXPECT_EQ(PlainLine::End::kEnter, typed("ab\r").end());
  EXPECT_EQ(PlainLine::End::kBreak, typed("ab\x03").end());
  EXPECT_EQ(PlainLine::End::kNone, typed("ab").end());
}

TEST(PlainLine, RefusesWhatIsPastTheLimit) {
  // With 4 bytes of room, "abc" leaves 1: kHan needs 3 and is refused once as a whole, "d" fits,
  // and the held C3 is refused at the end of input.
  const PlainLine line = typed("abc" + kHan + "d\xc3", 4);
  EXPECT_EQ("abcd", line.text());
  EXPECT_EQ(2u, line.refusals());  // the wide character, and the byte of one left unfinished
}

TEST(PlainLine, ReportsAnEditorThatDiffers) {
  // "abc", then Left: the cursor before "c".
  const PlainLine line = typed("abc\x1b[D");
  const PlainLine::Editor right{"abc", 2, 2, 0};
  EXPECT_EQ("", line.differenceFrom(right));
  // differenceFrom() stops at the first difference, text and cursor before cells before refusals,
  // so each later fault needs the earlier fields to be right.
  const struct {
    const char* fault;
    PlainLine::Editor editor;
    const char* report;
  } cases[] = {
      {"Left went to the line start", {"abc", 0, 0, 0}, "cursor at byte 0, the plain line \"abc\" at byte 2"},
      {"a letter lost", {"ab", 2, 2, 0}, "the editor holds \"ab\""},
      {"a wide character counted as one cell", {"abc", 2, 1, 0}, "counts 1 cells"},
      {"a refusal made up", {"abc", 2, 2, 1}, "refused 1"},
  };
  for (const auto& c : cases) {
    const std::string report = line.differenceFrom(c.editor);
    EXPECT_NE(report.find(c.report), std::string::npos) << c.fault << ": " << report;
  }
}

}  // namespace lumvane
