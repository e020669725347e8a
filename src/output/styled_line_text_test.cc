#include "output/styled_line_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/output_buffer.h"
#include "output/link_check.h"
#include "output/text_listing_writer.h"
#include "testing/program_lines.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// The text listing of `file` in `style`, with LF line ends.
std::string listingOf(const std::string& file, const ListingStyle& style, std::size_t* staleLinks = nullptr) {
  StringSink sink;
  OutputBuffer out(sink);
  TextListingWriter writer(out, style, "\n");
  LinkCheck links;
  walkInto(file, {&writer, &links});
  out.flush();
  if (staleLinks != nullptr) *staleLinks = links.staleLinks();
  return sink.bytes;
}

std::string exactLine(const std::string& body) {
  const std::string listing = listingOf(programFile({{10, body}}), ListingStyle{true});
  return listing.substr(listing.find('\n') + 1);
}

}  // namespace

TEST(StyledLineText, ExactListingEscapesWhatWouldNotReadBackAndNothingElse) {
  const struct {
    std::string body;
    const char* written;
  } cases[] = {
      {"\x99 \"HI\":A\xb2"
       "B\xaa"
       "1",
       "10 PRINT \"HI\":A=B+1\n"},  // as the ordinary listing
      {"\"\x93\x12{\xa1\xc1", "10 \"{CLR}{RVS ON}{$7b}{C=K}{^A}\n"},
      {"\x01\xe1\xff\x5c\x5f\xae", "10 {$01}{$e1}{PI}{POUND}{L ARROW}^\n"},  // {SYM} codes
      {"A  ", "10 A{$20}{$20}\n"},                                           // blanks at the end
      {"  ", "10 {$20}{$20}\n"},
      {" A B", "10  A B\n"},                        // blanks inside are kept as they are
      {"\x8f \x99 PRINT", "10 REM {$99} PRINT\n"},  // a token in a REM is no keyword there
      {"\x83\xaa,+:\xaa", "10 DATA{$aa},+:+\n"},    // nor in DATA, up to the colon
      {"A+B^", "10 A{$2b}B{$5e}\n"},                // plain signs would become the operators
      {"?\"?", "10 {$3f}\"?\n"},
      {"\xcb\xa4", "10 GO{$a4}\n"},  // GO TO run together would be GOTO
      {"COL\xb0", "10 COL{$b0}\n"},  // so would letters and OR be COLOR
      {"FORM", "10 FO{$52}M\n"},     // letters that would be crunched
      {"\"\x8f\"\x99", "10 \"{$8f}\"PRINT\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(exactLine(c.body), c.written) << c.written;
}

TEST(StyledLineText, ExactListingKeepsTheLoadLineAndCountsStaleLinks) {
  std::string file = programFile({{10, "\x80"}, {20, "\x80"}}, 0x1201);
  std::size_t stale = 9;
  EXPECT_EQ(listingOf(file, ListingStyle{true}, &stale), "LOAD address $1201\n10 END\n20 END\n");
  EXPECT_EQ(stale, 0u);
  file[2] = 0x55;  // the first link points elsewhere
  EXPECT_EQ(listingOf(file, ListingStyle{true}, &stale), "LOAD address $1201\n10 END\n20 END\n");
  EXPECT_EQ(stale, 1u);
  EXPECT_EQ(listingOf(file, ListingStyle{}), "10 END\n20 END\n") << "the ordinary listing has no LOAD line";
}

TEST(StyledLineText, EndsMarkTheNumberAndEachByte) {
  StyledLineText styled;
  const std::string file = programFile({{7, "\x99\"\xa1"}});
  class Capture : public Listing {
   public:
    explicit Capture(StyledLineText& styled) : styled_(styled) {}
    void writeLoadAddress(std::string_view) override {}
    void writeLine(const ProgramLine& line) override {
      text = std::string(styled_.write(line, ListingStyle{false, Charset::kLower, true}));
      ends = styled_.ends();
    }
    std::string text;
    std::vector<std::uint32_t> ends;

   private:
    StyledLineText& styled_;
  } capture(styled);
  walkInto(file, {&capture});
  EXPECT_EQ(capture.text, "7 print\"\xe2\x96\x8c");
  EXPECT_EQ(capture.ends, (std::vector<std::uint32_t>{2, 7, 8, 11}));
}

}  // namespace lumvane
