/*
 * Checks the exact bytes a ListingStream sends, plain and coloured, by writing lines made of
 * colour runs into a string sink. RunLine supplies the text and run ends, and shown() plays a
 * short listing through the stream.
 */
#include "console/listing_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/string_sink.h"

namespace lumvane {

namespace {

// A line as the console listing hands it over: its text in colour runs.
class RunLine final : public ScreenLine {
 public:
  explicit RunLine(std::vector<std::pair<std::string, int>> runs) : runs_(std::move(runs)) {
    for (const auto& [text, color] : runs_) text_ += text;
  }
  std::string_view text() const override { return text_; }
  // Ends are running offsets into text(), not lengths: "10 ", "PRINT " and "\"HI\"" end at 3, 9
  // and 13. Each run is also one piece here.
  void piecesOf(LinePieces& into) const override {
    into.start(runs_.size());
    ColorRun* run = into.runRoom();
    std::uint32_t* end = into.pieceRoom();
    std::uint32_t at = 0;
    for (const auto& [text, color] : runs_) {
      at += static_cast<std::uint32_t>(text.size());
      *run++ = ColorRun{at, color};
      *end++ = at;
    }
    into.finish(run, end);
  }

 private:
  std::vector<std::pair<std::string, int>> runs_;
  std::string text_;
};

std::string shown(bool coloured, const std::vector<RunLine>& lines) {
  StringSink sink;
  ListingStream screen(sink, coloured);
  screen.write("LOAD address $1001");
  screen.endLine();
  for (const RunLine& line : lines) {
    screen.writeLine(line);
    screen.setColor(kPcBrightWhite);
    screen.endLine();
  }
  // The stream writes through a buffer, so the sink is read only after this.
  screen.flush();
  return sink.bytes;
}

const std::vector<RunLine> kLines = {
    RunLine({{"10 ", kPcBlue}, {"PRINT ", kPcRed}, {"\"HI\"", kPcGreen}}),
    RunLine({{"20 ", kPcBlue}, {"GOTO", kPcRed}, {" 10", kPcBrightWhite}}),
    RunLine({{"30 ", kPcBlue}, {"A", kPcBrightWhite}, {"=", kPcRed}, {"1", kPcBrightWhite}}),
};

TEST(ListingStream, PlainIsTheTextWithLfEnds) {
  EXPECT_EQ("LOAD address $1001\n10 PRINT \"HI\"\n20 GOTO 10\n30 A=1\n", shown(false, kLines));
}

// Each line opens with its own blue sequence because the line before ended with a reset; bright
// white text is sent as that same reset.
TEST(ListingStream, ColouredSendsOneSequencePerColourRunAndEndsEachLineInTheDefault) {
  EXPECT_EQ(
      "LOAD address $1001\n"
      "\x1b[34m10 \x1b[31mPRINT \x1b[32m\"HI\"\x1b[0m\n"
      "\x1b[34m20 \x1b[31mGOTO\x1b[0m 10\n"
      "\x1b[34m30 \x1b[0mA\x1b[31m=\x1b[0m1\n",
      shown(true, kLines));
}

// The first finishLine() finds no line begun and sends nothing, and the last finds it already
// ended. The empty red run adds no sequence of its own.
TEST(ListingStream, LineLeftOpenIsEndedOnce) {
  StringSink sink;
  ListingStream screen(sink, true);
  screen.finishLine();
  screen.writeLine(RunLine({{"10 ", kPcBlue}, {"", kPcRed}, {"PRINT", kPcRed}}));
  screen.finishLine();
  screen.finishLine();
  screen.flush();
  EXPECT_EQ("\x1b[34m10 \x1b[31mPRINT\x1b[0m\n", sink.bytes);
}

}  // namespace

}  // namespace lumvane
