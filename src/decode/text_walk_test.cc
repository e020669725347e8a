/*
 * Checks walkToText against the lines that referenceTextLine makes, over generated programs,
 * single codes, early stops and files cut short. walkOf runs one walk and gathers its text, its
 * error and the number of stop questions, so a test can compare all three.
 */
#include "decode/text_walk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run_error.h"
#include "tables/char_tables.h"
#include "testing/listing_reference.h"
#include "testing/program_generator.h"
#include "testing/program_lines.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// Answers each question after a line record, stopping at question `stopAt` (from 0) if any.
class CountedStop : public StopQuestion {
 public:
  // The count starts at 0 and rises, so it does not meet the default of -1 and the walk runs to
  // its end.
  explicit CountedStop(int stopAt = -1) : stopAt_(stopAt) {}
  // The question that stops the walk is counted too: stopping at question 0 leaves a count of 1.
  bool stopAfterLine() override { return questions++ == stopAt_; }
  int questions = 0;

 private:
  int stopAt_;
};

struct TextWalk {
  std::string text;
  std::string failure;
  int questions = 0;
};

TextWalk walkOf(const std::string& file, int stopAt = -1,
                std::size_t capacity = OutputBuffer::kDefaultCapacity) {
  StringSink sink;
  OutputBuffer out(sink, capacity);
  CountedStop stop(stopAt);
  ProgramFileReader reader(file);
  TextWalk walk;
  try {
    walkToText(reader, stop, out, "\r\n");
  } catch (const RunError& error) {
    walk.failure = error.what();
  }
  // Flushed after the catch, so that text committed before a failure still reaches the sink and
  // can be compared.
  out.flush();
  walk.text = sink.bytes;
  walk.questions = stop.questions;
  return walk;
}

std::string referenceOf(const std::vector<NumberedLine>& lines, std::size_t count) {
  std::string text;
  // A count beyond the last line is allowed and gives all the lines.
  for (std::size_t i = 0; i < count && i < lines.size(); ++i)
    text += referenceTextLine(lines[i].number, lines[i].body);
  return text;
}

}  // namespace

TEST(TextWalk, GeneratedProgramsAsThePlainFormWritesThemWhateverTheBuffer) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    // Seed 1 fills the largest size; seeds 2 and 3 ask for 6000 and 9000.
    const std::string file = generateProgram(seed, seed == 1 ? kMaxProgramSize : 3000 * seed);
    const std::vector<NumberedLine> lines = linesOf(file);
    // Guards the comparison from passing on a program with hardly any lines.
    ASSERT_GT(lines.size(), 10u);
    // walkToText reserves a line's longest possible text in one piece. PRINT alone takes 5
    // characters, so a body of 4 bytes already asks for more than the 16 here.
    for (const std::size_t capacity : {std::size_t{16}, std::size_t{300}, OutputBuffer::kDefaultCapacity}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", capacity " << capacity);
      const TextWalk walk = walkOf(file, -1, capacity);
      EXPECT_EQ(walk.text, referenceOf(lines, lines.size()));
      EXPECT_EQ(walk.failure, "");
      EXPECT_EQ(walk.questions, static_cast<int>(lines.size()) + 1) << "one after each line and the end link";
    }
  }
}

// Every code after a plain byte and after a keyword, then inside quotes, the quote left open at the end.
TEST(TextWalk, EveryCodeOnEverySideAsThePlainFormWritesIt) {
  std::vector<NumberedLine> lines;
  // Starts at 1 because a 0 byte would end the line's body.
  for (int code = 1; code < kCodeCount; ++code) {
    const char c = static_cast<char>(code);
    // The line number equals the code, so a line that differs names the code at fault.
    lines.push_back({static_cast<unsigned>(code), std::string{'A', c, '\x99', c, '"', c, '"', c}});
  }
  EXPECT_EQ(walkOf(programFile(lines)).text, referenceOf(lines, lines.size()));
}

TEST(TextWalk, StopsAfterTheLineAtWhichTheStopIsAsked) {
  const std::vector<NumberedLine> lines = {{10, "\x99\"A\""}, {20, "B"}, {30, "C"}};
  // Stops 0 to 2 fall after the three lines. Stop 3 is the question after the end link, when the
  // text is already complete.
  for (int stopAt = 0; stopAt < 4; ++stopAt) {
    SCOPED_TRACE(stopAt);
    const TextWalk walk = walkOf(programFile(lines), stopAt);
    EXPECT_EQ(walk.text, referenceOf(lines, static_cast<std::size_t>(stopAt) + 1));
    EXPECT_EQ(walk.questions, stopAt + 1);
  }
}

TEST(TextWalk, EndsAsTheWalkDoesAtTheFilesEndAndAtTheSizeLimit) {
  std::string cutAtLimit = "10 ";
  // The load address, link and line number take 6 bytes of the 32767, and each byte left is a
  // 0x93, written as LOAD. No line end follows, because the walk fails on reading the end byte.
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
    const TextWalk walk = walkOf(c.file);
    // The text is compared even where a failure is expected, since the unfinished line must be
    // written before the error.
    EXPECT_EQ(walk.text, c.text);
    EXPECT_EQ(walk.failure, c.failure);
  }
}

}  // namespace lumvane
