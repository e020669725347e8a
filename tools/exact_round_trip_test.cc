// An exact listing, read back by the tokenizer, gives the program it was made from.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "io/output_buffer.h"
#include "output/text_listing_writer.h"
#include "testing/program_generator.h"
#include "testing/program_lines.h"
#include "testing/string_sink.h"
#include "tools/basic_tokenizer.h"

namespace lumvane {

namespace {

// Runs a program file through the listing writer in memory and returns the text that the tokenizer
// is to read back.
std::string exactListingOf(const std::string& file) {
  StringSink sink;
  OutputBuffer out(sink);
  TextListingWriter writer(out, ListingStyle{true});
  walkInto(file, {&writer});
  // The sink is read straight afterwards, so output still held in the buffer has to be pushed into
  // it first.
  out.flush();
  return sink.bytes;
}

// Bodies of any bytes but 0, weighted to what trips a reading up: keywords, letters, signs, quotes,
// colons and blanks.
std::string randomBody(std::mt19937& random) {
  // A character that is repeated here is drawn more often, as the quote and the letters of short
  // keywords are.
  static constexpr char kOften[] = "\"\":: AAOORRTTGGFFNNSS+-*/<>=?^\x83\x8f\x99\xa4\xb0\xcb\xa7\xff";
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> anyByte(1, 255);
  // The distribution includes both ends, and sizeof counts the closing zero. Subtracting 2 stops
  // at the last real character; a 0 in a body would end the line early.
  std::uniform_int_distribution<std::size_t> often(0, sizeof(kOften) - 2);
  std::string body;
  for (int i = length(random); i > 0; --i)
    body += (random() & 1) ? kOften[often(random)] : static_cast<char>(anyByte(random));
  return body;
}

}  // namespace

// Line numbers are random, so they also fall and repeat, and bodies may be empty. The load address
// is not handed to tokenizeBasic, so the listing itself must carry it.
TEST(ExactRoundTrip, RandomLinesOfEveryByteComeBackAsTheyWere) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(20261231);
  for (int program = 0; program < 400; ++program) {
    std::vector<NumberedLine> lines;
    for (int line = static_cast<int>(random() % 12); line > 0; --line)
      lines.push_back(NumberedLine{static_cast<unsigned>(random() % 65536), randomBody(random)});
    const std::string file = programFile(lines, 0x0400 + random() % 0x8000);
    const std::string listing = exactListingOf(file);
    const TokenizedProgram rebuilt = tokenizeBasic(listing);
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error << " in line " << rebuilt.errorLine << " of\n" << listing;
    ASSERT_EQ(rebuilt.bytes, file) << listing;
  }
}

// Uses generated programs whose second argument grows from 700 to 10200 with the seed.
TEST(ExactRoundTrip, ProgramsShapedLikeRealOnesComeBackAsTheyWere) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const std::string file = generateProgram(seed, 200 + 500 * seed);
    const TokenizedProgram rebuilt = tokenizeBasic(exactListingOf(file));
    ASSERT_TRUE(rebuilt.ok()) << rebuilt.error;
    EXPECT_EQ(rebuilt.bytes, file) << "seed " << seed;
  }
}

}  // namespace lumvane
