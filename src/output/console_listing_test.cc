/*
 * Each test walks a small program file into a ConsoleListing whose screen is a recording console,
 * then compares the recorded events, each a piece of text with its colour or a line end, with a
 * list written by hand or built by the reference functions. The cases cover runs and pieces, the
 * colour of each byte, cut lines, a screen that takes text alone, generated programs and other
 * styles. A console gathers events for as long as it lives, so each walk that is compared gets a
 * fresh one.
 */
#include "output/console_listing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "run_error.h"
#include "testing/listing_reference.h"
#include "testing/program_generator.h"
#include "testing/program_lines.h"
#include "testing/recording_console.h"

namespace lumvane {

namespace {

// A plain stream, a file or a pipe: no rows and no colours, so it takes each line's text alone.
class PlainRecordingConsole : public RecordingConsole {
 public:
  PlainRecordingConsole() { takesTextAlone = true; }
};

// The two events that begin the listing of a file made by programFile, on a console still in its
// starting colour.
const std::vector<ConsoleEvent> kLoadLine = {shown(kPcBrightWhite, "LOAD address $1001"), shownLineEnd()};

// Returns a copy of all that the console has recorded, so a console used for a second call would
// bring the first walk's events along.
std::vector<ConsoleEvent> listed(RecordingConsole& console, const std::string& file) {
  ConsoleListing listing(console);
  walkInto(file, {&listing});
  return console.events;
}

// The load address line and then each line as the plain form shows it.
std::vector<ConsoleEvent> referenceOf(const std::vector<NumberedLine>& lines) {
  std::vector<ConsoleEvent> events = kLoadLine;
  for (const NumberedLine& line : lines) {
    // The reference brings the line's own line end, so nothing is added between lines here.
    const std::vector<ConsoleEvent> shownLine = referenceScreenLine(line.number, line.body);
    events.insert(events.end(), shownLine.begin(), shownLine.end());
  }
  return events;
}

}  // namespace

TEST(ConsoleListing, PrintHiInItsColourRunsOnePiecePerByte) {
  RecordingConsole console;
  const std::vector<ConsoleEvent> expected = {
      shown(kPcBrightWhite, "LOAD address $1001"),
      shownLineEnd(),
      shown(kPcBlue, "10 "),
      shown(kPcRed, "PRINT"),
      shown(kPcRed, " "),
      shown(kPcGreen, "\""),
      shown(kPcGreen, "H"),
      shown(kPcGreen, "I"),
      shown(kPcGreen, "\""),
      shownLineEnd(),
  };
  EXPECT_EQ(listed(console, programFile({{10, "\x99 \"HI\""}})), expected);
  EXPECT_EQ(console.color, kPcBrightWhite) << "every line ends in the colour it begins in";
  // Three runs, the blank after PRINT in the red one: "10 ", "PRINT ", the quote.
  ASSERT_EQ(console.piecesShown.size(), 1u);
  const LinePieces& pieces = console.piecesShown[0];
  std::vector<std::pair<std::uint32_t, int>> runs;
  for (std::size_t i = 0; i < pieces.runCount(); ++i)
    runs.emplace_back(pieces.runs()[i].end, pieces.runs()[i].color);
  // Run ends are offsets into the line's text. The blank from 8 to 9 never starts a run, so red
  // lasts until the quote begins at 9.
  EXPECT_EQ(runs, (std::vector<std::pair<std::uint32_t, int>>{{3, kPcBlue}, {9, kPcRed}, {13, kPcGreen}}));
  // One end for the number and one for each of the six body bytes: "10 " ends at 3, PRINT at 3 + 5
  // = 8, and the other five add one character each.
  EXPECT_EQ(std::vector<std::uint32_t>(pieces.pieceEnds(), pieces.pieceEnds() + pieces.pieceCount()),
            (std::vector<std::uint32_t>{3, 8, 9, 10, 11, 12, 13}));
}

TEST(ConsoleListing, LoadAddressLineIsInTheColourInForce) {
  RecordingConsole console;
  console.color = kPcGreen;
  ConsoleListing listing(console);
  // Called without a walk. The listing sets no colour for this line, so the green set above must
  // come through for the text and for the line end.
  listing.writeLoadAddress("LOAD address $CDAB");
  EXPECT_EQ(console.events,
            (std::vector<ConsoleEvent>{shown(kPcGreen, "LOAD address $CDAB"), shownLineEnd(kPcGreen)}));
}

TEST(ConsoleListing, ColourOfEachByteBySide) {
  const struct {
    const char* what;
    std::string body;
    std::vector<ConsoleEvent> pieces;  // after the line number
  } cases[] = {
      {"keywords red, others white",
       "A\x93\xff^",
       {shown(kPcBrightWhite, "A"), shown(kPcRed, "LOAD"), shown(kPcRed, "{PI}"),
        shown(kPcBrightWhite, "^")}},
      {"inside quotes all green",
       "\"A\x93\xff^",
       {shown(kPcGreen, "\""), shown(kPcGreen, "A"), shown(kPcGreen, "{CLR}"), shown(kPcGreen, "{PI}"),
        shown(kPcGreen, "{U ARROW}")}},
      {"two quotes in a row",
       "\"\"\x93",
       {shown(kPcGreen, "\""), shown(kPcGreen, "\""), shown(kPcRed, "LOAD")}},
      {"control code", "\x12 ", {shown(kPcBrightWhite, "{RVS ON}"), shown(kPcBrightWhite, " ")}},
      {"a blank between keywords keeps them in one run",
       "\x99 \xa4",
       {shown(kPcRed, "PRINT"), shown(kPcRed, " "), shown(kPcRed, "TO")}},
      {"a blank before a quote is in the colour before it",
       "A \"",
       {shown(kPcBrightWhite, "A"), shown(kPcBrightWhite, " "), shown(kPcGreen, "\"")}},
      {"comparison tokens", "\xb3\xb1", {shown(kPcRed, "<"), shown(kPcRed, ">")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingConsole console;
    std::vector<ConsoleEvent> expected = kLoadLine;
    expected.push_back(shown(kPcBlue, "20 "));
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    expected.push_back(shownLineEnd());
    EXPECT_EQ(listed(console, programFile({{20, c.body}})), expected);
  }
}

// With no bytes in the body, the run still open after the loop is the number's, and it is the only
// one. 0 and 65535 are the ends of the range of a two-byte line number.
TEST(ConsoleListing, EmptyBodyShowsTheNumberAlone) {
  RecordingConsole console;
  std::vector<ConsoleEvent> expected = kLoadLine;
  for (const char* number : {"0 ", "65535 "}) {
    expected.push_back(shown(kPcBlue, number));
    expected.push_back(shownLineEnd());
  }
  EXPECT_EQ(listed(console, programFile({{0, ""}, {65535, ""}})), expected);
}

TEST(ConsoleListing, LineCutByTheSizeLimitHasNoLineEnd) {
  RecordingConsole console;
  // The body runs past the 32767th byte.
  const std::string file = std::string("\x01\x10\x01\x01\x0a\x00", 6) + std::string(40000, 'A');
  ConsoleListing listing(console);
  EXPECT_THROW(walkInto(file, {&listing}), RunError);
  // Stops the test here when too little was recorded, since the checks below index the events.
  ASSERT_GE(console.events.size(), 4u);
  EXPECT_EQ(console.events[2], shown(kPcBlue, "10 "));
  // Three events come first: the load address, its line end and the number. The load address, the
  // link and the line number take 6 bytes, which leaves 32767 - 6 = 32761 bytes of body, a piece
  // each. A line end would make one event more.
  EXPECT_EQ(console.events.size(), 3 + (32767u - 6));
  EXPECT_EQ(console.events.back(), shown(kPcBrightWhite, "A"));
}

TEST(ConsoleListing, ScreenThatTakesTheTextAloneGetsEachLineWhole) {
  PlainRecordingConsole console;
  const std::vector<ConsoleEvent> expected = {
      shown(kPcBrightWhite, "LOAD address $1001"), shownLineEnd(),
      shown(kPcBrightWhite, "10 PRINT \"HI\""),    shownLineEnd(),
      shown(kPcBrightWhite, "20 \"{CLR}"),         shownLineEnd(),
  };
  EXPECT_EQ(listed(console, programFile({{10, "\x99 \"HI\""}, {20, "\"\x93"}})), expected);
}

// Every code after a plain byte and after a keyword, then inside quotes, the quote left open at the end;
// with the text ends that the walk keeps for a screen that takes pieces, and with those worked out here.
TEST(ConsoleListing, EveryCodeOnEverySideAsThePlainFormShowsIt) {
  std::vector<NumberedLine> lines;
  for (int code = 1; code < kCodeCount; ++code) {
    const char c = static_cast<char>(code);
    // The code doubles as the line number, so a mismatch tells which one failed. For the quote
    // itself the sides change: the first one opens, the keyword byte falls inside, and the next
    // one closes.
    lines.push_back({static_cast<unsigned>(code), std::string{'A', c, '\x99', c, '"', c}});
  }
  for (const bool endsKept : {true, false}) {
    SCOPED_TRACE(endsKept ? "ends kept by the walk" : "ends worked out by the listing");
    RecordingConsole console;
    console.asksForTextEnds = endsKept;
    EXPECT_EQ(listed(console, programFile(lines)), referenceOf(lines));
  }
}

TEST(ConsoleListing, GeneratedProgramsAsThePlainFormShowsThem) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    const std::string file = generateProgram(seed, seed == 1 ? kMaxProgramSize : 3000 * seed);
    const std::vector<NumberedLine> lines = linesOf(file);
    // Keeps the comparisons below from passing on a program with hardly any lines.
    ASSERT_GT(lines.size(), 10u);
    RecordingConsole console;
    EXPECT_EQ(listed(console, file), referenceOf(lines));
    RecordingConsole unkept;
    unkept.asksForTextEnds = false;
    EXPECT_EQ(listed(unkept, file), referenceOf(lines));
    // Pieces joined, the plain stream shows the same lines.
    PlainRecordingConsole plain;
    // Two events, the text and the line end, for the load address and for each line.
    EXPECT_EQ(listed(plain, file).size(), 2 * (lines.size() + 1));
    EXPECT_EQ(plain.shownLines(), console.shownLines());
  }
}

}  // namespace lumvane

namespace lumvane {

TEST(ConsoleListing, StyledLinesKeepTheColoursOfTheirBytes) {
  RecordingConsole console;
  ConsoleListing listing(console, ListingStyle{true});
  // The last blank shows as {$20}, which is visible text, so it starts a white run of its own. In
  // the ordinary style it would stay in the red run of TO.
  walkInto(programFile({{10, "\x99\"\x80\"\xa4 "}}), {&listing});
  const std::vector<ConsoleEvent> expected = {
      shown(kPcBrightWhite, "LOAD address $1001"),
      shownLineEnd(),
      shown(kPcBlue, "10 "),
      shown(kPcRed, "PRINT"),
      shown(kPcGreen, "\""),
      shown(kPcGreen, "{$80}"),
      shown(kPcGreen, "\""),
      shown(kPcRed, "TO"),
      shown(kPcBrightWhite, "{$20}"),
      shownLineEnd(),
  };
  EXPECT_EQ(console.events, expected);

  PlainRecordingConsole plain;
  ConsoleListing unicode(plain, ListingStyle{false, Charset::kLower, true});
  // The letter E is written as \x45 because it is a hex digit: typed plainly after \xc8, it would
  // be read as part of that escape.
  walkInto(programFile({{10, "\x99\"\xc8\x45\xa1"}}), {&unicode});
  ASSERT_EQ(plain.events.size(), 4u);
  EXPECT_EQ(plain.events[2], shown(kPcBrightWhite, "10 print\"He\xe2\x96\x8c"));
}

}  // namespace lumvane
