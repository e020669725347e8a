#include "console/screen_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixed_screen_line.h"

namespace lumvane {

namespace {

using Row = ScreenCopy::Row;
using Span = ScreenCopy::Span;

Span span(std::string text, int color) {
  const std::size_t cells = text.size();
  return Span{std::move(text), color, cells};
}

// Each row's text, the colours left out.
std::vector<std::string> textOf(const std::vector<Row>& rows) {
  std::vector<std::string> texts;
  for (const Row& row : rows) {
    std::string text;
    for (const Span& s : row) text += s.text;
    texts.push_back(text);
  }
  return texts;
}

// A listing line as the console is given it: "10 " blue, PRINT red, a blank, a quoted string green.
void addListingLine(ScreenCopy& copy, int colorInForce = kPcBrightWhite) {
  const FixedScreenLine line({{"10 ", kPcBlue},
                              {"PRINT", kPcRed},
                              {" ", kPcBrightWhite},
                              {"\"", kPcGreen},
                              {"{RED}", kPcGreen},
                              {"H", kPcGreen},
                              {"I", kPcGreen},
                              {"\"", kPcGreen}});
  copy.add(line.text(), line.pieces(), colorInForce);
}

TEST(ScreenCopy, LinesAreLaidOutAgainAtEachWidthByTheConsolesRule) {
  ScreenCopy copy(8);
  copy.add("Enter .PRG file name ", kPcBrightWhite, kPcBrightWhite);
  copy.add("? ", kPcBrightWhite, kPcBrightWhite);
  copy.add("game", kPcBrightWhite, kPcBrightWhite, true);
  copy.endLine();
  addListingLine(copy);
  copy.endLine();
  struct Case {
    std::size_t width;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {80, {"Enter .PRG file name ? game", "10 PRINT \"{RED}HI\"", ""}},
      // Dialogue longer than the row is broken at its end; a listing piece that does not fit moves whole.
      {12, {"Enter .PRG f", "ile name ? g", "ame", "10 PRINT \"", "{RED}HI\"", ""}},
      {10, {"Enter .PRG", " file name", " ? game", "10 PRINT \"", "{RED}HI\"", ""}},
      {9, {"Enter .PR", "G file na", "me ? game", "10 PRINT ", "\"{RED}HI\"", ""}},
      // A piece wider than the whole row is broken at the row's end.
      {4,
       {"Ente", "r .P", "RG f", "ile ", "name", " ? g", "ame", "10 ", "PRIN", "T \"", "{RED", "}HI\"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rows, textOf(copy.rows(c.width, 30))) << c.width;
  }
}

TEST(ScreenCopy, OnlyTheLastRowsThatFitTheHeightAreGiven) {
  ScreenCopy copy(100);
  for (int i = 0; i < 50; ++i) {
    copy.add("line " + std::to_string(i), kPcBrightWhite, kPcBrightWhite);
    copy.endLine();
  }
  copy.add("now", kPcBrightWhite, kPcBrightWhite);
  EXPECT_EQ((std::vector<std::string>{"line 48", "line 49", "now"}), textOf(copy.rows(80, 3)));
  EXPECT_EQ(51u, copy.rows(80, 200).size());
  // Fewer kept: the oldest go.
  copy.keep(5);
  EXPECT_EQ((std::vector<std::string>{"line 45", "line 46", "line 47", "line 48", "line 49", "now"}),
            textOf(copy.rows(80, 30)));
  copy.endLine();
  EXPECT_EQ((std::vector<std::string>{"line 46", "line 47", "line 48", "line 49", "now", ""}),
            textOf(copy.rows(80, 30)));
}

TEST(ScreenCopy, BlankPiecesKeepTheColourBeforeThemAndTypedTextKeepsItsOwn) {
  ScreenCopy copy(8);
  addListingLine(copy, kPcRed);
  copy.endLine();
  copy.add("  ", kPcGreen, kPcBlue);
  copy.add("  ", kPcGreen, kPcBlue, true);
  const std::vector<Row> rows = copy.rows(80, 30);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ((Row{span("10 ", kPcBlue), span("PRINT", kPcRed), span(" ", kPcRed), span("\"", kPcGreen),
                 span("{RED}", kPcGreen), span("H", kPcGreen), span("I", kPcGreen), span("\"", kPcGreen)}),
            rows[0]);
  // The line's first blank is shown in the colour in force when it began.
  EXPECT_EQ((Row{span("  ", kPcBlue), span(" ", kPcGreen), span(" ", kPcGreen)}), rows[1]);
}

// The copy's own text of each listing line, which the terminal screen copies runs from, stays right
// as the room grows and old lines are dropped, and has its room after it (which a sanitizer checks).
TEST(ScreenCopy, AListingLinesTextIsGivenBackWithRoomAfterIt) {
  ScreenCopy copy(2);
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    // Now and then a line that begins with other text, whose pieces then start after it.
    const bool prompted = i % 7 == 5;
    if (prompted) copy.add("> ", kPcBrightWhite, kPcBrightWhite);
    const std::string word(static_cast<std::size_t>(1 + i % 90), static_cast<char>('a' + i % 26));
    const FixedScreenLine line({{std::to_string(i) + " ", kPcBlue}, {word, kPcRed}});
    const char* const kept = copy.add(line.text(), line.pieces(), kPcBrightWhite);
    ASSERT_EQ(line.text(), std::string_view(kept, line.text().size())) << i;
    volatile char last = kept[line.text().size() + ScreenCopy::kRoomAfterText - 1];
    static_cast<void>(last);
    expected = (prompted ? "> " : "") + std::string(line.text());
    copy.endLine();
  }
  const std::vector<std::string> rows = textOf(copy.rows(200, 30));
  // The two lines kept, the last of them begun by other text, and the empty one being written.
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(expected, rows[1]);
  EXPECT_EQ("> 299 ", rows[1].substr(0, 6));
  EXPECT_EQ("", rows[2]);
}

TEST(ScreenCopy, TypedTextIsLaidOutInCellsAsTheEchoShowsIt) {
  ScreenCopy copy(8);
  copy.add("? ", kPcBrightWhite, kPcBrightWhite);
  // Two wide characters, a mark that combines, and a byte that is not UTF-8.
  copy.add(
      "\xe6\xbc\xa2\xe5\xad\x97"
      "e\xcc\x81\xff",
      kPcBrightWhite, kPcBrightWhite, true);
  const std::vector<Row> rows = copy.rows(5, 30);
  ASSERT_EQ(2u, rows.size());
  // The second wide character would cross the row's end: a blank, and it starts the next row.
  EXPECT_EQ((Row{span("? ", 15), Span{"\xe6\xbc\xa2", 15, 2}, span(" ", 15)}), rows[0]);
  EXPECT_EQ((Row{Span{"\xe5\xad\x97", 15, 2}, Span{"e\xcc\x81", 15, 1}, span("?", 15)}), rows[1]);
}

}  // namespace

}  // namespace lumvane
