/*
 * Checks the text listing along two paths: a walk that hands each line to a TextListingWriter, and
 * walkOrdinary, which goes from the reader straight to the buffer. Both write through an
 * OutputBuffer into a StringSink, and the sink's bytes are compared after a flush, since short
 * listings stay in the buffer until then. Expected text is either spelled out or built by
 * referenceOf from line numbers and bodies. Running both paths on the same programs, with buffers
 * down to 16 bytes, holds them to the same output.
 */
#include "output/text_listing_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/output_buffer.h"
#include "run_error.h"
#include "testing/listing_reference.h"
#include "testing/program_generator.h"
#include "testing/program_lines.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// The text file of `file`, through a buffer of `capacity` bytes.
std::string textListingOf(const std::string& file, std::size_t capacity = OutputBuffer::kDefaultCapacity) {
  StringSink sink;
  OutputBuffer out(sink, capacity);
  TextListingWriter writer(out);
  walkInto(file, {&writer});
  out.flush();
  return sink.bytes;
}

// Joins the reference text of the first `count` lines. A count past the end takes them all: with
// three lines, a count of 4 still gives three.
std::string referenceOf(const std::vector<NumberedLine>& lines, std::size_t count = SIZE_MAX) {
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i)
    text += referenceTextLine(lines[i].number, lines[i].body);
  return text;
}

// Answers each question after a line record, stopping at question `stopAt` (from 0) if any.
class CountedStop : public StopQuestion {
 public:
  explicit CountedStop(int stopAt) : stopAt_(stopAt) {}
  // Compares the number of questions asked before this one, so a stopAt of 0 stops at the first
  // question and leaves `questions` at 1. With -1 no question matches and the walk runs to its own
  // end.
  bool stopAfterLine() override { return questions++ == stopAt_; }
  int questions = 0;

 private:
  int stopAt_;
};

// What the walk straight to the text wrote, how it ended, and the questions it asked.
struct StraightWalk {
  std::string text;
  // The message of the RunError that ended the walk, or empty when it returned normally.
  std::string failure;
  int questions = 0;
};

StraightWalk straightWalkOf(const std::string& file, int stopAt = -1,
                            std::size_t capacity = OutputBuffer::kDefaultCapacity) {
  StringSink sink;
  OutputBuffer out(sink, capacity);
  CountedStop stop(stopAt);
  ProgramFileReader reader(file);
  StraightWalk walk;
  // The error is kept, not passed on, so that the text written before it can still be compared.
  try {
    TextListingWriter::walkOrdinary(reader, stop, out);
  } catch (const RunError& error) {
    walk.failure = error.what();
  }
  // Needed after a failure too: walkOrdinary commits a cut line's text before the read that
  // throws, so that text may still be in the buffer.
  out.flush();
  walk.text = sink.bytes;
  walk.questions = stop.questions;
  return walk;
}

}  // namespace

TEST(TextListingWriter, WritesOneCrLfLinePerProgramLineAndNothingElse) {
  // An empty body still leaves the blank after its number, and lines keep the order of the file:
  // 65535 comes before 0.
  EXPECT_EQ(textListingOf(programFile({{10, "\x99 \"HI\""}, {65535, ""}, {0, "A"}})),
            "10 PRINT \"HI\"\r\n65535 \r\n0 A\r\n");
  EXPECT_EQ(textListingOf(programFile({})), "") << "no head, no load address line, no foot";
}

// A code's entry depends on its quote side: \x93 is LOAD outside and {CLR} inside. The last two
// cases close the quote again and must be back at LOAD.
TEST(TextListingWriter, EntriesAreTableTextUnescaped) {
  const struct {
    std::string body;
    const char* written;
  } cases[] = {
      {"\x93", "LOAD"},
      {"\"\x93", "\"{CLR}"},
      {"^", "^"},
      {"\"^", "\"{U ARROW}"},
      {"\x12", "{RVS ON}"},
      {"\"\xa0", "\"{^SPC}"},
      {"\"&", "\"&"},
      {"<", "<"},
      {"\">", "\">"},
      {"\xb3", "<"},
      {"\"\xb1", "\"{C=E}"},
      {"\"\xff", "\"{PI}"},
      {"\x0a", "{SYM}"},
      {"\"\"\x93", "\"\"LOAD"},
      {"\"A\"\x93", "\"A\"LOAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(textListingOf(programFile({{10, c.body}})), std::string("10 ") + c.written + "\r\n");
  }
}

TEST(TextListingWriter, LineCutByTheSizeLimitHasNoLineEnd) {
  // Load address $1001, a link that is not zero, and line number 10, low bytes first. The length 6
  // is given because a C string would end at the number's zero high byte.
  const std::string file = std::string("\x01\x10\x01\x01\x0a\x00", 6) + std::string(40000, '\x93');
  StringSink sink;
  OutputBuffer out(sink);
  TextListingWriter writer(out);
  EXPECT_THROW(walkInto(file, {&writer}), RunError);
  out.flush();
  std::string expected = "10 ";
  // The six bytes before the body count towards the limit of 32767, which leaves 32761 body bytes,
  // each written as LOAD.
  for (std::size_t i = 0; i < 32767 - 6; ++i) expected += "LOAD";
  EXPECT_EQ(sink.bytes, expected);
}

// Every code after a plain byte and after a keyword, then inside quotes, the quote left open at the end.
TEST(TextListingWriter, EveryCodeOnEverySideAsThePlainFormWritesIt) {
  std::vector<NumberedLine> lines;
  // Starts at 1 because a zero byte ends a line's body.
  for (int code = 1; code < kCodeCount; ++code) {
    const char c = static_cast<char>(code);
    // For code 34 the body itself holds four quotes, so \x99 falls inside a quoted part there and
    // outside for the other codes.
    lines.push_back({static_cast<unsigned>(code), std::string{'A', c, '\x99', c, '"', c}});
  }
  EXPECT_EQ(textListingOf(programFile(lines)), referenceOf(lines));
  EXPECT_EQ(straightWalkOf(programFile(lines)).text, referenceOf(lines)) << "walked straight to the text";
}

TEST(TextListingWriter, GeneratedProgramsAsThePlainFormWritesThemWhateverTheBuffer) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    // Seed 1 asks for a program of the greatest size, seeds 2 and 3 for 6000 and 9000.
    const std::string file = generateProgram(seed, seed == 1 ? kMaxProgramSize : 3000 * seed);
    const std::vector<NumberedLine> lines = linesOf(file);
    // With only a few lines the comparisons below would show little.
    ASSERT_GT(lines.size(), 10u);
    // A buffer smaller than a line's room makes room for it; one a little larger fills up mid-line.
    for (const std::size_t capacity : {std::size_t{16}, std::size_t{300}, OutputBuffer::kDefaultCapacity}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", capacity " << capacity);
      EXPECT_EQ(textListingOf(file, capacity), referenceOf(lines));
      // Walked straight to the text, with a question after each line and the end link.
      const StraightWalk straight = straightWalkOf(file, -1, capacity);
      EXPECT_EQ(straight.text, referenceOf(lines));
      EXPECT_EQ(straight.failure, "");
      EXPECT_EQ(straight.questions, static_cast<int>(lines.size()) + 1);
    }
  }
}

TEST(TextListingWriter, LineLongerThanTheBufferIsWrittenWhole) {
  // The open quote makes each \x93 the five bytes {CLR}, so this line's text is over 15000 bytes
  // against a buffer of 1024.
  const std::string body = "\"" + std::string(3000, '\x93');
  std::string expected = "1 \"";
  for (int i = 0; i < 3000; ++i) expected += "{CLR}";
  EXPECT_EQ(textListingOf(programFile({{1, body}, {2, "A"}}), 1024), expected + "\r\n2 A\r\n");
}

TEST(TextListingWriter, LinesAreHeldUntilTheBufferIsFull) {
  StringSink sink;
  OutputBuffer out(sink);
  TextListingWriter writer(out);
  std::vector<NumberedLine> lines(1000, NumberedLine{10, "\x99"});
  walkInto(programFile(lines), {&writer});
  // Holds while the default capacity has room for all the lines: "10 PRINT" and CR LF make 10
  // bytes, so 10000 in all.
  EXPECT_EQ(sink.writes, 0);
  out.flush();
  EXPECT_EQ(sink.writes, 1);
  EXPECT_EQ(sink.bytes.size(), 1000u * 10);
}

TEST(TextListingWriter, FullDiskEndsTheLineThatNeedsRoom) {
  StringSink sink(20);
  OutputBuffer out(sink, 64);
  TextListingWriter writer(out);
  // Twenty lines of 10 bytes overrun the 64-byte buffer, so the error comes during the walk,
  // without a flush at the end.
  std::vector<NumberedLine> lines(20, NumberedLine{10, "\x99"});
  try {
    walkInto(programFile(lines), {&writer});
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
  // The sink's 20 bytes are just two whole lines.
  EXPECT_EQ(sink.bytes, "10 PRINT\r\n10 PRINT\r\n");
}

TEST(TextListingWriter, WalkedStraightStopsAfterTheLineAtWhichTheStopIsAsked) {
  const std::vector<NumberedLine> lines = {{10, "\x99\"A\""}, {20, "B"}, {30, "C"}};
  // Question 3 is the one after the end link, so stopping there still gives all three lines, with
  // four questions asked.
  for (int stopAt = 0; stopAt < 4; ++stopAt) {
    SCOPED_TRACE(stopAt);
    const StraightWalk walk = straightWalkOf(programFile(lines), stopAt);
    EXPECT_EQ(walk.text, referenceOf(lines, static_cast<std::size_t>(stopAt) + 1));
    EXPECT_EQ(walk.questions, stopAt + 1);
  }
}

// With no bytes the link reads 0 as well, which is the end link, so the walk finishes without an
// error. Only the size limit raises one, after the cut text is committed, so text and failure are
// both compared.
TEST(TextListingWriter, WalkedStraightEndsAsTheWalkDoesAtTheFilesEndAndAtTheSizeLimit) {
  std::string cutAtLimit = "10 ";
  for (std::size_t i = 0; i < 32767 - 6; ++i) cutAtLimit += "LOAD";
  const struct {
    const char* name;
    std::string file;
    std::string text;
    std::string failure;
  } cases[] = {
      {"no bytes at all", "", "", ""},
      {"the load address alone", "\x01\x10", "", ""},
      // Past the end of the file every byte reads 0: the body's end, then the end link.
      {"the file ends in a line's body", std::string("\x01\x10\x09\x10\x0a\x00\x99", 7), "10 PRINT\r\n", ""},
      {"the file ends after a line's number", std::string("\x01\x10\x09\x10\x0a\x00", 6), "10 \r\n", ""},
      {"a line cut by the size limit",
       std::string("\x01\x10\x01\x01\x0a\x00", 6) + std::string(40000, '\x93'), cutAtLimit,
       "Bad record number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StraightWalk walk = straightWalkOf(c.file);
    EXPECT_EQ(walk.text, c.text);
    EXPECT_EQ(walk.failure, c.failure);
  }
}

}  // namespace lumvane
