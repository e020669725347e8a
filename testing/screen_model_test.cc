// The terminal tests' screen model: what it reads back from the terminal emulator.
#include "testing/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumvane {

namespace {

// Each case checks text, cursor, beeps and faults together, so a sequence that moves the cursor
// wrongly shows even where the text comes out right. In "moves up, forward and home" the cursor is
// at row 2, column 1 after `c`; two rows up and three columns on put `d` at row 0, column 4, and
// home lets `x` replace `a`, giving "xb  d" with the cursor at column 1.
TEST(ScreenModel, ReadsRowsCursorAndBeepsAsATerminalKeepsThem) {
  SKIP_WITHOUT_SCREEN_MODEL();
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
    ScreenModel::Position cursor;
    int beeps;
  };
  const Case cases[] = {
      {"lines", "ab\r\ncd", {"ab", "cd"}, {1, 2}, 0},
      {"a line feed alone keeps the column", "ab\ncd", {"ab", "  cd"}, {1, 4}, 0},
      {"a full row leaves the cursor on its last column", "0123456789", {"0123456789"}, {0, 9}, 0},
      {"erase to the end of the screen", "abcd\r\nefgh\x1b[A\r\x1b[2C\x1b[J", {"ab"}, {0, 2}, 0},
      {"moves up, forward and home", "ab\r\n\r\nc\x1b[2A\x1b[3Cd\x1b[Hx", {"xb  d", "", "c"}, {0, 1}, 0},
      {"beeps move nothing", "a\a\ab", {"ab"}, {0, 2}, 2},
      {"colours and screen modes show no text",
       "\x1b[?1049h\x1b[40;97m\x1b[2J\x1b[Hok\x1b[0m\x1b[?25h",
       {"ok"},
       {0, 2},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, so no cursor, colour or beep count carries over. Ten columns let
    // "0123456789" fill a row exactly without wrapping.
    ScreenModel screen(10, 5);
    screen.feed(c.bytes);
    EXPECT_EQ(screen.rows(), c.rows);
    EXPECT_EQ(screen.cursor().row, c.cursor.row);
    EXPECT_EQ(screen.cursor().column, c.cursor.column);
    EXPECT_EQ(screen.beeps(), c.beeps);
    // Compared with an empty list rather than by size, so that a failure prints the faults
    // themselves.
    EXPECT_EQ(screen.faults(), std::vector<std::string>{});
  }
}

// The escape codes number colours with red as 1 and blue as 4, the PC palette the other way round.
// So 34 (blue) must read back as 1, 31 (red) as 4, 33 (yellow, red with green) as 6 and 36 (cyan)
// as 3; green is 2 in both.
TEST(ScreenModel, ColoursArePcPaletteIndexes) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(20, 2);
  screen.feed("d\x1b[34mb\x1b[32mg\x1b[31mr\x1b[33my\x1b[36mc\x1b[97mw\x1b[90mk\x1b[0md\x1b[38;5;200mo");
  const std::string characters = "dbgrycwkdo";
  // One entry for each character of `characters`, in the same order; a colour added to the feed
  // needs an entry in both and a higher loop bound.
  const int colors[] = {ScreenModel::kDefaultColor, 1, 2, 4, 6, 3, 15, 8, ScreenModel::kDefaultColor,
                        ScreenModel::kOtherColor};
  for (int column = 0; column < 10; ++column) {
    const ScreenModel::Cell cell = screen.cell(0, column);
    EXPECT_EQ(cell.character, characters.substr(static_cast<std::size_t>(column), 1)) << column;
    EXPECT_EQ(cell.color, colors[column]) << column;
  }
  EXPECT_EQ(screen.cell(0, 10).character, "") << "never written";
}

TEST(ScreenModel, WrittenBlanksCountAndErasedCellsDoNot) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(10, 3);
  // After `cdef` the cursor is at column 4; two back and an erase to the end of the screen clear
  // columns 2 and 3, which leaves "cd". The last row skips two cells before its `x`.
  screen.feed("ab   \r\ncdef\x1b[2D\x1b[J\r\n\x1b[2Cx");
  EXPECT_EQ(screen.written(0), "ab   ");
  EXPECT_EQ(screen.text(0), "ab");
  EXPECT_EQ(screen.written(1), "cd");
  EXPECT_EQ(screen.written(2), "  x") << "cells passed over are blanks before a written one";
  EXPECT_EQ(screen.lastRowStartingWith("ab "), 0);
  // One blank more than the three written, so the match must not be padded out with unwritten
  // cells.
  EXPECT_EQ(screen.lastRowStartingWith("ab    "), -1);
}

TEST(ScreenModel, RowsThatScrollAwayAreKeptAboveThoseInView) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(6, 3);
  // Five rows on a screen of three push r0 and r1 off the top. There is no line end after r4, as
  // that would scroll once more and add a sixth row.
  screen.feed("\x1b[34mr0\r\nr1\r\nr2\r\nr3\r\nr4");
  EXPECT_EQ(screen.rowCount(), 5);
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));
  EXPECT_EQ(screen.cell(0, 1).character, "0");
  EXPECT_EQ(screen.cell(0, 1).color, 1) << "a row that scrolled away keeps its colours";
  // Counted from the oldest row: two scrolled away, plus row 2 of the view.
  EXPECT_EQ(screen.cursor().row, 4);
  EXPECT_EQ(screen.lastRowStartingWith("r1"), 1);
}

TEST(ScreenModel, TextWrappedByTheTerminalIsAFault) {
  SKIP_WITHOUT_SCREEN_MODEL();
  struct Case {
    const char* name;
    std::vector<std::string> feeds;
    std::size_t faults;
  };
  const Case cases[] = {
      {"one more character than the row holds", {"0123456789x"}, 1},
      {"the same, sent apart", {"0123456789", "x"}, 1},
      {"at the bottom row, scrolling", {"\r\n\r\n\r\n0123456789", "x"}, 1},
      {"a full row, then a line end", {"0123456789\r\nx"}, 0},
      {"a full row, then its last cell written again", {"0123456789\x1b[1Dy", "\r\n"}, 0},
      {"a full row, then a line feed alone", {"0123456789\nx"}, 0},
      {"a combining mark on the first column", {"\r\ne\xcc\x81"}, 0},
      {"a wide character that does not fit the row's last cell", {"012345678\xe6\xbc\xa2"}, 1},
      {"a wide character in the last two cells, then one more, sent apart", {"01234567\xe6\xbc\xa2", "x"}, 1},
      {"a full row, then a mark on its last character", {"0123456789\xcc\x81\r\n"}, 0},
      {"a full row, the cursor moved to the last column again, then written", {"0123456789\x1b[1C", "y"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen(10, 3);
    // Fed piece by piece, since a full row and the character that wraps it may come in separate
    // calls; the model has to remember the full row between them.
    for (const std::string& bytes : c.feeds) screen.feed(bytes);
    EXPECT_EQ(screen.faults().size(), c.faults) << ::testing::PrintToString(screen.faults());
  }
}

TEST(ScreenModel, AMarkSentAfterAMoveIsAFault) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(10, 3);
  // The literals are split because a hex escape takes in every hex digit after it: `\x81a` would
  // be read as one escape. The first mark directly follows its `e` and is no fault; the second
  // comes after a return and a move to column 2.
  screen.feed(
      "e\xcc\x81"
      "a\r\x1b[2C\xcc\x82");
  EXPECT_EQ(screen.faults(),
            std::vector<std::string>{
                "a combining mark sent after the cursor moved, which not every terminal joins"});
  EXPECT_EQ(screen.text(0),
            "e\xcc\x81"
            "a\xcc\x82")
      << "this terminal joins it all the same";
}

// In a single column every character fills its row, and the cursor's column is 0 before and after
// a wrap. The column alone therefore cannot tell a wrap from a line end sent by the program.
TEST(ScreenModel, RowsOfOneColumnEndedByTheProgramAreNoWrap) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(1, 4);
  screen.feed("a\r\nb\r\nc");
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
  // `c` has filled its row and no line end follows, so this character is wrapped by the terminal.
  screen.feed("d");
  EXPECT_EQ(screen.faults().size(), 1u);
}

// The position does not settle whether a wrap is pending: "0123" and "0123" followed by a return
// and three columns forward both leave the cursor at column 3, but only the first is pending.
TEST(ScreenModel, WrapIsPendingFromTheRightEdgeUntilTheCursorMoves) {
  SKIP_WITHOUT_SCREEN_MODEL();
  struct Case {
    const char* name;
    std::string bytes;
    bool pending;
    ScreenModel::Position cursor;
  };
  const Case cases[] = {
      {"a row short of full", "012", false, {0, 3}},
      {"a full row", "0123", true, {0, 3}},
      {"a full row and a mark on its last character", "0123\xcc\x81", true, {0, 3}},
      {"a wide character in the last two cells", "01\xe6\xbc\xa2", true, {0, 2}},
      {"a full row, then a line end", "0123\r\n", false, {1, 0}},
      {"a full row, then back to its last cell", "0123\r\x1b[3C", false, {0, 3}},
      {"a full row, up and down again", "\r\n0123\x1b[A\x1b[B", false, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen(4, 3);
    screen.feed(c.bytes);
    EXPECT_EQ(screen.wrapPending(), c.pending);
    EXPECT_EQ(screen.cursor(), c.cursor);
    EXPECT_EQ(screen.faults(), std::vector<std::string>{});
  }
}

// A broken sequence counts as one fault, named by its lead byte: E6 BC before an escape reports E6
// alone, and the overlong E0 80 AF reports E0 alone.
TEST(ScreenModel, BytesThatTerminalsShowEachTheirOwnWayAreFaults) {
  SKIP_WITHOUT_SCREEN_MODEL();
  struct Case {
    const char* name;
    std::vector<std::string> feeds;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"UTF-8, a character cut between two feeds", {"a\xc3", "\xa9\xe6\xbc", "\xa2"}, {}},
      {"a lead byte cut short", {"a\xc3", "b"}, {"byte C3 is no UTF-8"}},
      {"a lead byte before an escape", {"a\xe6\xbc\x1b[C"}, {"byte E6 is no UTF-8"}},
      {"a continuation byte alone", {"\x80"}, {"byte 80 is no UTF-8"}},
      {"bytes that start nothing", {"\xc0\xff"}, {"byte C0 is no UTF-8", "byte FF is no UTF-8"}},
      {"an overlong form", {"\xe0\x80\xaf"}, {"byte E0 is no UTF-8"}},
      {"a surrogate", {"\xed\xa0\x80"}, {"byte ED is no UTF-8"}},
      {"past U+10FFFF", {"\xf4\x90\x80\x80"}, {"byte F4 is no UTF-8"}},
      {"a C1 control", {"a\xc2\x85"}, {"C1 control U+0085 sent as a character"}},
      {"DEL", {"a\x7f"}, {"a DEL byte"}},
      {"the first character past the C1 controls", {"\xc2\xa0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel screen(10, 3);
    // A character may be cut between feeds, so a lead byte at the end of one is not yet a fault:
    // C3 is completed by A9 in the first case, and refuted by `b` in the second.
    for (const std::string& bytes : c.feeds) screen.feed(bytes);
    EXPECT_EQ(screen.faults(), c.faults);
  }
}

TEST(ScreenModel, SequencesTheTerminalDoesNotKnowAreFaults) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(10, 3);
  screen.feed("a\x1b[5q\x1b[?7;2zb");
  // Faults come in the order sent, with the parameters as written and a blank before the final
  // byte.
  EXPECT_EQ(screen.faults(), (std::vector<std::string>{"sequence ESC [5 q", "sequence ESC [?7;2 z"}));
  EXPECT_EQ(screen.rows(), std::vector<std::string>{"ab"});
}

TEST(ScreenModel, WideAndCombiningCharactersTakeTheirCells) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(10, 2);
  screen.feed(
      "a\xe4\xb8\xad"
      "e\xcc\x81z");
  EXPECT_EQ(screen.text(0),
            "a\xe4\xb8\xad"
            "e\xcc\x81z");
  EXPECT_EQ(screen.cell(0, 1).width, 2);
  EXPECT_EQ(screen.cell(0, 2).width, 0);
  EXPECT_EQ(screen.cell(0, 3).character, "e\xcc\x81");
  // One cell for `a`, two for the wide character, one for `e` with its mark and one for `z`: 1 + 2
  // + 1 + 1 = 5.
  EXPECT_EQ(screen.cursor().column, 5);
  std::string marks = "\xcc\x81\xcc\x82\xcc\x83\xcc\x84\xcc\x85";
  screen.feed("\r\no" + marks + "\xcc\x86x");
  EXPECT_EQ(screen.cell(1, 0).character, "o" + marks) << "the marks past kMarksKept are dropped";
  // Each mark takes two bytes in UTF-8, so this ties the string to the limit: if kMarksKept
  // changes, `marks` must change too.
  EXPECT_EQ(marks.size(), 2u * ScreenModel::kMarksKept);
  // The dropped sixth mark takes no cell of its own, so `x` lands right after the `o`.
  EXPECT_EQ(screen.cell(1, 1).character, "x");
}

TEST(ScreenModel, ResizeKeepsTheRowsShownAndNewRowsTakeTheNewWidth) {
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(10, 4);
  screen.feed("0123456789\r\n");
  screen.resize(5, 4);
  EXPECT_EQ(screen.width(), 5);
  EXPECT_EQ(screen.height(), 4);
  // Five characters fill the narrowed row exactly, and the line end comes before a sixth, so no
  // wrap is reported.
  screen.feed("abcde\r\nf");
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"01234", "abcde", "f"}));
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
  screen.resize(8, 4);
  // Continues after the `f`: 1 + 7 characters fill the eight columns, where the former width of
  // five would have wrapped them.
  screen.feed("ghijklm");
  EXPECT_EQ(screen.text(2), "fghijklm");
}

}  // namespace

}  // namespace lumvane
