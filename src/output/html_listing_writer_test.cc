#include "output/html_listing_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "io/output_buffer.h"
#include "run_error.h"
#include "tables/hex_digits.h"
#include "testing/listing_reference.h"
#include "testing/program_generator.h"
#include "testing/program_lines.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// Head of the page for base name "t", up to the opened PRE element. Every line ends in CR LF, and
// the comparisons are exact, so any change of markup in the writer has to be repeated here.
const std::string kHead =
    "<HTML><HEAD><TITLE>t.prg for the Vic 20</TITLE></HEAD>\r\n<BODY>\r\n"
    "Program listing of <TT><B>t.prg</B></TT> for the Vic 20\r\n<HR>\r\n<PRE>\r\n";
// Built from the writer's own credit constants, so other settings there need no change here. They
// are joined in unescaped, which holds only while they contain no markup characters;
// CreditSettingsArePlainText keeps that rule.
const std::string kFoot =
    "</PRE>\r\n<HR>\r\nConverted to HTML using <TT><B>lumvane.exe v1.45</TT></B> by <A HREF=\"mailto:" +
    std::string(HtmlListingWriter::kCreditAddress) + "\">" + std::string(HtmlListingWriter::kCreditName) +
    "</A>\r\n</BODY></HTML>\r\n";

// The page of `file` for base name "t", through a buffer of `capacity` bytes.
std::string pageOf(const std::string& file, bool graphics = false, std::string_view imagePath = "",
                   std::size_t capacity = OutputBuffer::kDefaultCapacity) {
  // The buffer refers to the sink and the writer to the buffer, so they are declared in this order
  // and destroyed in the reverse one.
  StringSink sink;
  OutputBuffer out(sink, capacity);
  HtmlListingWriter writer(out, PageSettings{"t", graphics, imagePath});
  walkInto(file, {&writer});
  // A short page may still be entirely in the buffer at this point; without the flush the sink
  // could be empty or cut off.
  out.flush();
  return sink.bytes;
}

// The page of a program loaded at $1001 whose listing lines are `lines`.
std::string page(const std::string& lines) {
  return kHead + "&nbsp;LOAD address $1001\r\n\r\n" + lines + kFoot;
}

// The listing line of line 10 with `body`, without the number's element and the line end.
std::string lineTen(const std::string& body, bool graphics = false, std::string_view imagePath = "") {
  const std::string listed = pageOf(programFile({{10, body}}), graphics, imagePath);
  const std::string prefix = kHead + "&nbsp;LOAD address $1001\r\n\r\n<FONT COLOR=blue> 10 </FONT>";
  const std::string suffix = "\r\n" + kFoot;
  // The size is tested before the suffix is compared, because the subtraction in that comparison
  // would wrap round for a listing shorter than the suffix. A page of another shape comes back
  // whole behind a message, so the failing expectation prints what was written.
  if (listed.compare(0, prefix.size(), prefix) != 0 || listed.size() < prefix.size() + suffix.size() ||
      listed.compare(listed.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return "not one listing line: " + listed;
  }
  return listed.substr(prefix.size(), listed.size() - prefix.size() - suffix.size());
}

std::string referenceOf(const std::vector<NumberedLine>& lines, bool graphics, std::string_view imagePath) {
  std::string listing;
  for (const NumberedLine& line : lines) {
    // The path is encoded by the function the writer's header offers, so these comparisons show
    // where the path goes; how it is encoded is settled by EscapedTextAndEncodedPathByByte.
    listing += referencePageLine(line.number, line.body, graphics, encodedImagePath(imagePath));
  }
  return page(listing);
}

// Two lower-case digits, as image names have them: 0x5e gives "5e". The second call passes the
// whole value and relies on the digit function using its low four bits.
std::string hex2(unsigned value) { return std::string{lowerHexDigit(value >> 4), lowerHexDigit(value)}; }

}  // namespace

// Neighbouring keywords share one red element, which closes before anything else is written. A
// green element runs from the opening quote through the closing one, or to the end of the line if
// the quote stays open. The same byte changes meaning with the side: 0x93 is LOAD outside quotes
// and {CLR} inside.
TEST(HtmlListingWriter, FontElementsOpenAndCloseByteByByte) {
  const struct {
    const char* what;
    bool graphics;
    std::string body;
    const char* line;
  } cases[] = {
      {"keyword", false, "\x99", "<FONT COLOR=red>PRINT</FONT>"},
      {"comparison token", false, "\xb3", "<FONT COLOR=red>&lt;</FONT>"},
      {"pi", false, "\xff", "<FONT COLOR=red>{PI}</FONT>"},
      {"pi as an image", true, "\xff", "<FONT COLOR=red><IMG SRC=5e.bmp ALT={PI}></FONT>"},
      {"token that is a blank inside quotes", true, "\xa0", "<FONT COLOR=red>CLOSE</FONT>"},
      {"plain byte", false, "A", "A"},
      {"ampersand", false, "&", "&amp;"},
      {"symbol", false, "\xde", "{SYM}"},
      {"symbol as an image", true, "\xde", "<IMG SRC=5e.bmp>"},
      {"up arrow as an image", true, "^", "<IMG SRC=2e.bmp>"},
      {"keywords share one element", false, "\x99\xa4\xb1", "<FONT COLOR=red>PRINTTO&gt;</FONT>"},
      {"quote after a keyword", false, "\x99\"", "<FONT COLOR=red>PRINT</FONT><FONT COLOR=green>\"</FONT>"},
      {"blank after a keyword", false, "\x99 ", "<FONT COLOR=red>PRINT</FONT> "},
      {"bracket after a keyword", false, "\x99<", "<FONT COLOR=red>PRINT</FONT>&lt;"},
      {"graphics blank after a keyword", true, "\x99\xe0", "<FONT COLOR=red>PRINT</FONT> "},
      {"image after a keyword", true, "\x99\x12", "<FONT COLOR=red>PRINT</FONT><IMG SRC=92.bmp ALT={RVSON}>"},
      {"closed quote", false, "\"\"", "<FONT COLOR=green>\"\"</FONT>"},
      {"keyword inside quotes", false, "\"\x93", "<FONT COLOR=green>\"{CLR}</FONT>"},
      {"keyword inside quotes as an image", true, "\"\x93",
       "<FONT COLOR=green>\"<IMG SRC=d3.bmp ALT={CLR}></FONT>"},
      {"comparison token inside quotes", false, "\"\xb3", "<FONT COLOR=green>\"{C=W}</FONT>"},
      {"bracket inside quotes", false, "\">", "<FONT COLOR=green>\"&gt;</FONT>"},
      {"graphics blank inside quotes", true, "\"\xa0", "<FONT COLOR=green>\" </FONT>"},
      {"pi inside quotes", true, "\"\xff", "<FONT COLOR=green>\"<IMG SRC=5e.bmp ALT={PI}></FONT>"},
      {"keyword after a closed quote", false, "\"A\"\x93",
       "<FONT COLOR=green>\"A\"</FONT><FONT COLOR=red>LOAD</FONT>"},
      {"empty body", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lineTen(c.body, c.graphics), c.line);
  }
}

TEST(HtmlListingWriter, AmpersandAndBracketsEscapedOnBothSidesWithBothTables) {
  const struct {
    char code;
    const char* written;
  } cases[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}};
  for (const bool graphics : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.written) + (graphics ? " with graphics" : ""));
      // The path is given in both passes, so an entry wrongly taken for an image would show "p/"
      // in its result.
      EXPECT_EQ(lineTen(std::string(1, c.code), graphics, "p/"), c.written);
      EXPECT_EQ(lineTen(std::string{'"', c.code}, graphics, "p/"),
                std::string("<FONT COLOR=green>\"") + c.written + "</FONT>");
    }
  }
}

// The path belongs between SRC= and the file name. Keywords, plain bytes, blanks and character
// references have no such place and must come out unchanged even with graphics on.
TEST(HtmlListingWriter, ImagePathGoesOnlyIntoImageEntries) {
  const struct {
    std::string body;
    const char* line;
  } cases[] = {
      {"\"\x93", "<FONT COLOR=green>\"<IMG SRC=pics/d3.bmp ALT={CLR}></FONT>"},
      {"\x0a", "<IMG SRC=pics/8a.bmp>"},
      {"\xff", "<FONT COLOR=red><IMG SRC=pics/5e.bmp ALT={PI}></FONT>"},
      {"\x99", "<FONT COLOR=red>PRINT</FONT>"},
      {"A", "A"},
      {"\"\xa0", "<FONT COLOR=green>\" </FONT>"},
      {"&", "&amp;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(lineTen(c.body, true, "pics/"), c.line);
  }
  // Without graphics there is no image, whatever the path.
  EXPECT_EQ(lineTen("\"\x93", false, "pics/"), "<FONT COLOR=green>\"{CLR}</FONT>");
  EXPECT_EQ(lineTen("\x5c", false, "pics/"), "{POUND}");
}

// The SRC value stands without quotes, so a raw blank would end it and turn the rest of the path
// into further attributes. The percent sign is encoded too: "d%e" becomes "d%25e", which a browser
// decodes back to "d%e". Slashes, colons, backslashes and parentheses stay as they are.
TEST(HtmlListingWriter, ImagePathIsWrittenSoThatABrowserReadsExactlyIt) {
  const struct {
    const char* path;
    const char* src;
  } cases[] = {
      {"", "8a.bmp"},
      {"gfx/", "gfx/8a.bmp"},
      {"C:\\pics\\", "C:\\pics\\8a.bmp"},
      {"my pics/", "my%20pics/8a.bmp"},
      {"x onerror=alert(1) y/", "x%20onerror%3Dalert(1)%20y/8a.bmp"},
      {"\">x<b>", "%22%3Ex%3Cb%3E8a.bmp"},
      {"a&b'c`d%e#f?g/", "a%26b%27c%60d%25e%23f%3Fg/8a.bmp"},
      {"\x01\t\x7f\x80\xe9/", "%01%09%7F%80%E9/8a.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Code 0x0a has an image but no ALT, so the tag holds the path and file name alone.
    EXPECT_EQ(lineTen("\x0a", true, c.path), std::string("<IMG SRC=") + c.src + ">");
  }
}

TEST(HtmlListingWriter, EscapedTextAndEncodedPathByByte) {
  EXPECT_EQ(escapedText("plain name_1.2"), "plain name_1.2");
  EXPECT_EQ(escapedText("a&b<c>d\"e"), "a&amp;b&lt;c&gt;d&quot;e");
  EXPECT_EQ(escapedText("<img src=x onerror=alert(1)>"), "&lt;img src=x onerror=alert(1)&gt;");
  EXPECT_EQ(escapedText(std::string("\xe9\x80'", 3)), std::string("\xe9\x80'", 3)) << "bytes above 0x7F stay";
  std::string everyByte;
  std::string expected;
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    everyByte += c;
    // The rule written out apart from the encoder: control bytes, everything from 0x7F up, and the
    // listed punctuation with the blank. Byte 0x7F, for example, becomes "%7F".
    const bool encoded =
        byte < 0x20 || byte >= 0x7F || std::string_view(" \"'<>=`&%#?").find(c) != std::string_view::npos;
    expected += encoded ? std::string{'%', upperHexDigit(byte >> 4), upperHexDigit(byte)} : std::string(1, c);
  }
  EXPECT_EQ(encodedImagePath(everyByte), expected);
  // Zero is left out of the loop above and tested here; the explicit length is needed because a
  // string made from the bare literal would stop at the zero and be empty.
  EXPECT_EQ(encodedImagePath(std::string("\0", 1)), "%00");
}

// The mnemonic goes into ALT, blanks left out, unless the code has no name of its own.
TEST(HtmlListingWriter, ImagesWithoutAltAreExactlyThoseWithoutAName) {
  // Pairs are the first and last code, both included. The two lists differ because a code's entry
  // depends on the side of the quote it stands on.
  const std::vector<std::pair<unsigned, unsigned>> noAltOutside = {
      {0x01, 0x02}, {0x04, 0x04}, {0x06, 0x07}, {0x0A, 0x0D}, {0x0F, 0x10},
      {0x15, 0x1B}, {0x5E, 0x5E}, {0x60, 0x7F}, {0xDE, 0xDF}, {0xE1, 0xFE},
  };
  const std::vector<std::pair<unsigned, unsigned>> noAltInside = {
      {0x01, 0x02}, {0x04, 0x04}, {0x06, 0x07}, {0x0A, 0x0D}, {0x0F, 0x10}, {0x15, 0x1B},
      {0x60, 0x80}, {0x82, 0x82}, {0x84, 0x84}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0xE1, 0xFE},
  };
  // Full texts that lost a blank on their way into ALT, collected over both sides. ALT is unquoted
  // as well, so "{RVS ON}" has to be written {RVSON}.
  std::set<std::string> blanksRemoved;
  for (const bool inQuote : {false, true}) {
    std::set<unsigned> withoutAlt;
    for (unsigned code = 1; code < kCodeCount; ++code) {
      // A quote is written as itself and switches the side, so it has no image to look at here.
      if (code == '"') continue;
      const CharTables::GraphicsEntry entry =
          charTables().htmlEntry(static_cast<std::uint8_t>(code), true, inQuote);
      // A negative image number marks an entry that is written as text.
      if (entry.image < 0) continue;
      std::string body = inQuote ? "\"" : "";
      body += static_cast<char>(code);
      const std::string line = lineTen(body, true);
      SCOPED_TRACE(line);
      // The image tag alone, without the FONT element around it.
      const std::size_t start = line.find("<IMG ");
      ASSERT_NE(start, std::string::npos);
      // Cuts from the tag's start through its first closing bracket, which drops the quote and the
      // FONT element around it.
      const std::string image = line.substr(start, line.find('>', start) + 1 - start);
      const std::string tag = "<IMG SRC=" + hex2(static_cast<unsigned>(entry.image)) + ".bmp";
      ASSERT_EQ(image.compare(0, tag.size(), tag), 0);
      if (image == tag + ">") {
        withoutAlt.insert(code);
        continue;
      }
      const std::string alt = image.substr(tag.size());
      std::string mnemonic;
      for (const char c : entry.text) {
        if (c != ' ') mnemonic += c;
      }
      EXPECT_EQ(alt, " ALT=" + mnemonic + ">");
      if (mnemonic != entry.text) blanksRemoved.insert(std::string(entry.text));
    }
    std::set<unsigned> expected;
    for (const auto& range : inQuote ? noAltInside : noAltOutside) {
      for (unsigned code = range.first; code <= range.second; ++code) expected.insert(code);
    }
    // Comparing sets catches both directions: a code that lost its ALT and one that gained an ALT
    // it should not have.
    EXPECT_EQ(withoutAlt, expected) << (inQuote ? "inside" : "outside");
  }
  EXPECT_EQ(blanksRemoved, (std::set<std::string>{"{L ARROW}", "{RVS OFF}", "{RVS ON}", "{U ARROW}"}));
}

// Five lines of head, the load address and the blank line after it, and four lines of foot make
// eleven.
TEST(HtmlListingWriter, EmptyProgramPageHasElevenLines) { EXPECT_EQ(pageOf(programFile({})), page("")); }

TEST(HtmlListingWriter, BaseNameIsEscapedInTitleAndHeading) {
  StringSink sink;
  OutputBuffer out(sink);
  // The writer is built directly because pageOf fixes the base name to "t". The suffix .prg
  // follows the escaped name in both places.
  HtmlListingWriter writer(out, PageSettings{"a&b<c>\"d", false, ""});
  writer.writeHead();
  out.flush();
  EXPECT_EQ(
      sink.bytes,
      "<HTML><HEAD><TITLE>a&amp;b&lt;c&gt;&quot;d.prg for the Vic 20</TITLE></HEAD>\r\n<BODY>\r\n"
      "Program listing of <TT><B>a&amp;b&lt;c&gt;&quot;d.prg</B></TT> for the Vic 20\r\n<HR>\r\n<PRE>\r\n");
}

// A quote would end the HREF value, a bracket or ampersand would start markup, and a line end
// would split the credit line.
TEST(HtmlListingWriter, CreditSettingsArePlainText) {
  for (const std::string_view setting : {HtmlListingWriter::kCreditAddress, HtmlListingWriter::kCreditName}) {
    EXPECT_FALSE(setting.empty());
    EXPECT_EQ(setting.find_first_of("\"<>&\r\n"), std::string_view::npos) << setting;
  }
}

TEST(HtmlListingWriter, LineCutByTheSizeLimitIsLeftOpen) {
  // Load address $1001, a link, line number 10 and an opening quote, low bytes first. The length 7
  // is given because the literal contains a zero byte. No zero follows, so the line never ends.
  const std::string file = std::string("\x01\x10\x01\x01\x0a\x00\x22", 7) + std::string(40000, '\x93');
  StringSink sink;
  OutputBuffer out(sink);
  HtmlListingWriter writer(out, PageSettings{"t", false, ""});
  EXPECT_THROW(walkInto(file, {&writer}), RunError);
  // What was written before the error is still in the buffer and can be sent out.
  out.flush();
  std::string body;
  // The limit of 32767 counts from the start of the file; the seven bytes before the codes leave
  // 32760 of them to be listed. No closing FONT tag, line end or foot follows.
  for (std::size_t i = 0; i < 32767 - 7; ++i) body += "{CLR}";
  EXPECT_EQ(
      sink.bytes,
      kHead + "&nbsp;LOAD address $1001\r\n\r\n<FONT COLOR=blue> 10 </FONT><FONT COLOR=green>\"" + body);
}

// Every code after a plain byte and after a keyword, then inside quotes, the quote left open at the end.
TEST(HtmlListingWriter, EveryCodeOnEverySideAsThePlainFormWritesIt) {
  std::vector<NumberedLine> lines;
  // Starts at 1, since a zero byte ends a line and cannot stand in a body.
  for (int code = 1; code < kCodeCount; ++code) {
    const char c = static_cast<char>(code);
    // The line number equals the code, which points to the culprit when pages differ. Code 0x22 is
    // the exception to the pattern: its line has four quotes, so 0x99 falls inside them and the
    // last quote closes the line.
    lines.push_back({static_cast<unsigned>(code), std::string{'A', c, '\x99', c, '"', c}});
  }
  const std::string file = programFile(lines);
  for (const bool graphics : {false, true}) {
    for (const char* imagePath : {"", "i/", "my pics & more/"}) {
      SCOPED_TRACE(testing::Message() << "graphics " << graphics << ", path " << imagePath);
      EXPECT_EQ(pageOf(file, graphics, imagePath), referenceOf(lines, graphics, imagePath));
    }
  }
}

TEST(HtmlListingWriter, GeneratedProgramsAsThePlainFormWritesThemWhateverTheBuffer) {
  // No path, a short one, and one long enough that image entries outgrow the slots of the others.
  const char* const imagePaths[] = {"", "gfx/", "pictures/of/the/vic/20/character/set/in/a/folder/far/down/"};
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    // Odd seeds give small programs of 1500 and 4500 bytes; even ones ask for the largest size.
    const std::string file = generateProgram(seed, seed % 2 == 0 ? kMaxProgramSize : 1500 * seed);
    const std::vector<NumberedLine> lines = linesOf(file);
    ASSERT_GT(lines.size(), 10u);
    for (const bool graphics : {false, true}) {
      for (const char* imagePath : imagePaths) {
        // With the longest path, 58 characters, even an image tag without ALT takes 74 bytes, more
        // than the small buffer holds, so single entries have to get through a buffer shorter than
        // themselves.
        for (const std::size_t capacity : {std::size_t{64}, OutputBuffer::kDefaultCapacity}) {
          SCOPED_TRACE(testing::Message() << "seed " << seed << ", graphics " << graphics << ", path "
                                          << imagePath << ", capacity " << capacity);
          EXPECT_EQ(pageOf(file, graphics, imagePath, capacity), referenceOf(lines, graphics, imagePath));
        }
      }
    }
  }
}

TEST(HtmlListingWriter, LongLineOfImagesIsWrittenWhole) {
  std::string expected = "<FONT COLOR=green>\"";
  // Each tag is 26 bytes, so a body of 401 bytes grows to more than 10400 on the page.
  for (int i = 0; i < 400; ++i) expected += "<IMG SRC=d3.bmp ALT={CLR}>";
  EXPECT_EQ(lineTen("\"" + std::string(400, '\x93'), true), expected + "</FONT>");
}

TEST(HtmlListingWriter, FullDiskIsReportedWhenTheBufferGoesOut) {
  // The sink takes six bytes, exactly the length of the first tag, and then fails as a full disk
  // does.
  StringSink sink(6);
  OutputBuffer out(sink);
  HtmlListingWriter writer(out, PageSettings{"t", false, ""});
  writer.writeHead();
  writer.writeFoot();
  EXPECT_EQ(sink.writes, 0) << "held until the buffer goes out";
  try {
    out.flush();
    // Reached only if the flush returns normally, which must fail the test.
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.site(), FaultSite::kWriteListing);
  }
  // The bytes that fitted before the failure stay written.
  EXPECT_EQ(sink.bytes, "<HTML>");
}

}  // namespace lumvane
