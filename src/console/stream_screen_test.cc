/*
 * Checks the exact bytes that reach the sink, plain and coloured: where colour sequences fall, how
 * lines end, and what empty pieces and repeated line finishes add.
 */
#include "console/stream_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/string_sink.h"

namespace lumvane {

namespace {

// A line as the console listing hands it over: pieces of text, each in its colour.
struct Piece {
  std::string text;
  int color;
};

// Feeds the lines through one screen, so the colour left by one line carries into the next; the
// flush comes before the sink is read.
std::string shown(bool coloured, const std::vector<std::vector<Piece>>& lines) {
  StringSink sink;
  StreamScreen screen(sink, coloured);
  for (const std::vector<Piece>& line : lines) {
    std::string text;
    std::vector<PieceEnd> ends;
    for (const Piece& piece : line) {
      text += piece.text;
      // Ends are running offsets into the whole line: "10 " and "PRINT" give 3 and 8.
      ends.push_back(PieceEnd{static_cast<std::uint32_t>(text.size()), piece.color});
    }
    if (screen.showsPieces()) {
      screen.writePieces(text, ends.data(), ends.size());
    } else {
      screen.write(text);
    }
    screen.setColor(kPcBrightWhite);
    screen.endLine();
  }
  screen.flush();
  return sink.bytes;
}

// Neighbours of one colour, such as GO and TO, must come out under a single sequence.
const std::vector<std::vector<Piece>> kLines = {
    {{"10 ", kPcBlue},
     {"PRINT", kPcRed},
     {" ", kPcBrightWhite},
     {"\"", kPcGreen},
     {"H", kPcGreen},
     {"I", kPcGreen},
     {"\"", kPcGreen}},
    {{"20 ", kPcBlue}, {"GO", kPcRed}, {"TO", kPcRed}, {" 10", kPcBrightWhite}},
    {{"30 ", kPcBlue}, {"A", kPcBrightWhite}, {"=", kPcRed}, {"1", kPcBrightWhite}},
};

TEST(StreamScreen, PlainIsTheTextWithLfEnds) {
  EXPECT_EQ("10 PRINT \"HI\"\n20 GOTO 10\n30 A=1\n", shown(false, kLines));
}

// In the second line the reset before " 10" already restores the default, so the line end sends no
// other.
TEST(StreamScreen, ColouredSendsOneSequencePerColourRunAndEndsEachLineInTheDefault) {
  EXPECT_EQ(
      "\x1b[34m10 \x1b[31mPRINT\x1b[0m \x1b[32m\"HI\"\x1b[0m\n"
      "\x1b[34m20 \x1b[31mGOTO\x1b[0m 10\n"
      "\x1b[34m30 \x1b[0mA\x1b[31m=\x1b[0m1\n",
      shown(true, kLines));
}

TEST(StreamScreen, LineLeftOpenIsEndedOnceAndEmptyPiecesSendNothing) {
  StringSink sink;
  StreamScreen screen(sink, true);
  screen.finishLine();
  // The second piece ends where the first does, at 3, so it is empty and adds no bytes.
  const PieceEnd ends[] = {{3, kPcBlue}, {3, kPcRed}, {8, kPcRed}};
  screen.writePieces("10 PRINT", ends, 3);
  screen.finishLine();
  screen.finishLine();
  screen.flush();
  EXPECT_EQ("\x1b[34m10 \x1b[31mPRINT\x1b[0m\n", sink.bytes);
}

}  // namespace

}  // namespace lumvane
