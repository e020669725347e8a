#include "output/html_listing_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "run_error.h"
#include "loaded_tables.h"
#include "string_sink.h"

namespace {

RunOptions htmlOptions(std::int16_t graphics, std::string imagePath = "") {
  RunOptions options;
  options.baseName = "t";
  options.writeHtml = kTrue;
  options.htmlGraphics = graphics;
  options.imagePath = std::move(imagePath);
  return options;
}

// A writer on a string, and the bytes it has written since the last look.
class PageUnderTest {
 public:
  explicit PageUnderTest(const RunOptions& options) : writer(options, &file, tables()) {}

  std::string takeWritten() {
    writer.flush();
    std::string written = file.bytes.substr(seen_);
    seen_ = file.bytes.size();
    return written;
  }

  // One body byte, with the writer's calls in the order in which the walker makes them.
  void feed(std::uint8_t code) {
    writer.updateKeywordFont(code, state);
    if (code == 0) {
      writer.endLine(state);
    } else if (code == 0x22) {
      writer.writeQuote(state);
      state.inQuote = toggled(state.inQuote);
    } else {
      writer.writeEntry(code, state);
    }
  }

  StringSink file;
  HtmlListingWriter writer;
  LineState state;

 private:
  std::size_t seen_ = 0;
};

enum class Font { kPlain, kKeyword, kQuote, kLineEnds };

const char* fontName(Font font) {
  switch (font) {
    case Font::kPlain: return "Plain";
    case Font::kKeyword: return "Keyword";
    case Font::kQuote: return "Quote";
    case Font::kLineEnds: return "line ends";
  }
  return "?";
}

}  // namespace

TEST(HtmlListingWriter, FontStateTable) {
  const struct {
    Font state;
    std::int16_t graphics;
    std::uint8_t code;
    const char* written;
    Font next;
  } cases[] = {
      {Font::kPlain, 0, 0x99, "<FONT COLOR=red>PRINT", Font::kKeyword},
      {Font::kPlain, 0, 0xB3, "<FONT COLOR=red>&lt;", Font::kKeyword},
      {Font::kPlain, 0, 0xFF, "<FONT COLOR=red>{PI}", Font::kKeyword},
      {Font::kPlain, 1, 0xFF, "<FONT COLOR=red><IMG SRC=5e.bmp ALT={PI}>", Font::kKeyword},
      {Font::kPlain, 1, 0xA0, "<FONT COLOR=red>CLOSE", Font::kKeyword},
      {Font::kPlain, 0, 0x22, "<FONT COLOR=green>\"", Font::kQuote},
      {Font::kPlain, 0, 0x41, "A", Font::kPlain},
      {Font::kPlain, 0, 0x26, "&amp;", Font::kPlain},
      {Font::kPlain, 0, 0xDE, "{SYM}", Font::kPlain},
      {Font::kPlain, 1, 0xDE, "<IMG SRC=5e.bmp>", Font::kPlain},
      {Font::kPlain, 1, 0x5E, "<IMG SRC=2e.bmp>", Font::kPlain},
      {Font::kPlain, 0, 0x00, "\r\n", Font::kLineEnds},
      {Font::kKeyword, 0, 0xA4, "TO", Font::kKeyword},
      {Font::kKeyword, 0, 0xB1, "&gt;", Font::kKeyword},
      {Font::kKeyword, 0, 0x22, "</FONT><FONT COLOR=green>\"", Font::kQuote},
      {Font::kKeyword, 0, 0x20, "</FONT> ", Font::kPlain},
      {Font::kKeyword, 0, 0x3C, "</FONT>&lt;", Font::kPlain},
      {Font::kKeyword, 1, 0xE0, "</FONT> ", Font::kPlain},
      {Font::kKeyword, 1, 0x12, "</FONT><IMG SRC=92.bmp ALT={RVSON}>", Font::kPlain},
      {Font::kKeyword, 0, 0x00, "</FONT>\r\n", Font::kLineEnds},
      {Font::kQuote, 0, 0x22, "\"</FONT>", Font::kPlain},
      {Font::kQuote, 0, 0x93, "{CLR}", Font::kQuote},
      {Font::kQuote, 1, 0x93, "<IMG SRC=d3.bmp ALT={CLR}>", Font::kQuote},
      {Font::kQuote, 0, 0xB3, "{C=W}", Font::kQuote},
      {Font::kQuote, 0, 0x3E, "&gt;", Font::kQuote},
      {Font::kQuote, 1, 0xA0, " ", Font::kQuote},
      {Font::kQuote, 1, 0xFF, "<IMG SRC=5e.bmp ALT={PI}>", Font::kQuote},
      {Font::kQuote, 0, 0x00, "</FONT>\r\n", Font::kLineEnds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(fontName(c.state)) + " graphics " + std::to_string(c.graphics) + " code " +
                 std::to_string(c.code));
    PageUnderTest page(htmlOptions(c.graphics));
    page.state.keywordFontOpen = c.state == Font::kKeyword ? kTrue : kFalse;
    page.state.inQuote = c.state == Font::kQuote ? kTrue : kFalse;
    page.feed(c.code);
    EXPECT_EQ(page.takeWritten(), c.written);
    if (c.next == Font::kLineEnds) continue;
    EXPECT_EQ(page.state.keywordFontOpen, c.next == Font::kKeyword ? kTrue : kFalse);
    EXPECT_EQ(page.state.inQuote, c.next == Font::kQuote ? kTrue : kFalse);
  }
}

TEST(HtmlListingWriter, AmpersandAndBracketsEscapedOnBothSidesWithBothTables) {
  const struct {
    std::uint8_t code;
    const char* written;
  } cases[] = {{0x26, "&amp;"}, {0x3C, "&lt;"}, {0x3E, "&gt;"}};
  for (std::int16_t graphics : {0, 1}) {
    for (Truth inQuote : {kFalse, kTrue}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " graphics " + std::to_string(graphics) + " inQuote " +
                     std::to_string(inQuote));
        PageUnderTest page(htmlOptions(graphics, "p/"));
        page.state.inQuote = inQuote;
        page.writer.writeEntry(c.code, page.state);
        EXPECT_EQ(page.takeWritten(), c.written);
      }
    }
  }
}

TEST(HtmlListingWriter, ComparisonTokensEscapedInsideTheRedElement) {
  PageUnderTest page(htmlOptions(0));
  page.writer.writeLineNumber("10 ");
  for (std::uint8_t code : {0x41, 0xB3, 0xB1, 0xB2, 0x00}) page.feed(code);
  EXPECT_EQ(page.takeWritten(), "<FONT COLOR=blue> 10 </FONT>A<FONT COLOR=red>&lt;&gt;=</FONT>\r\n");
}

TEST(HtmlListingWriter, ImagePathGoesOnlyIntoImageEntries) {
  const struct {
    std::int16_t graphics;
    Truth inQuote;
    std::uint8_t code;
    const char* written;
  } cases[] = {
      {1, kTrue, 0x93, "<IMG SRC=pics/d3.bmp ALT={CLR}>"},
      {1, kFalse, 0x0A, "<IMG SRC=pics/8a.bmp>"},
      {1, kFalse, 0xFF, "<IMG SRC=pics/5e.bmp ALT={PI}>"},
      {1, kFalse, 0x99, "PRINT"},
      {1, kFalse, 0x41, "A"},
      {1, kTrue, 0xA0, " "},
      {1, kFalse, 0x26, "&amp;"},
      {0, kTrue, 0x93, "{CLR}"},
      {0, kFalse, 0x5C, "{POUND}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    PageUnderTest page(htmlOptions(c.graphics, "pics/"));
    page.state.inQuote = c.inQuote;
    page.writer.writeEntry(c.code, page.state);
    EXPECT_EQ(page.takeWritten(), c.written);
  }
  // The prefix must open the entry, exactly as written.
  EXPECT_EQ(pageEntry("<img src=40.bmp>", "p/"), "<img src=40.bmp>");
  EXPECT_EQ(pageEntry("x<IMG SRC=40.bmp>", "p/"), "x<IMG SRC=40.bmp>");
  EXPECT_EQ(pageEntry("<IMG SRC=40.bmp>", ""), "<IMG SRC=40.bmp>");
  EXPECT_EQ(pageEntry("<IMG SRC=40.bmp>", "a&b\\"), "<IMG SRC=a&b\\40.bmp>");
}

TEST(HtmlListingWriter, EmptyProgramPageHasElevenLinesAndUnescapedBaseName) {
  StringSink file;
  RunOptions options = htmlOptions(0);
  HtmlListingWriter writer(options, &file, tables());
  writer.writeHead("a&b<c");
  writer.writeLoadAddress("LOAD address $1001");
  writer.writeFoot();
  writer.flush();
  const std::string expected =
      "<HTML><HEAD><TITLE>a&b<c.prg for the Vic 20</TITLE></HEAD>\r\n"
      "<BODY>\r\n"
      "Program listing of <TT><B>a&b<c.prg</B></TT> for the Vic 20\r\n"
      "<HR>\r\n"
      "<PRE>\r\n"
      "&nbsp;LOAD address $1001\r\n"
      "\r\n"
      "</PRE>\r\n"
      "<HR>\r\n"
      "Converted to HTML using <TT><B>lumvane.exe v1.45</TT></B> by <A HREF=\"mailto:" +
      std::string(HtmlListingWriter::kCreditAddress) + "\">" + std::string(HtmlListingWriter::kCreditName) +
      "</A>\r\n"
      "</BODY></HTML>\r\n";
  EXPECT_EQ(file.bytes, expected);
}

TEST(HtmlListingWriter, CreditSettingsArePlainText) {
  for (std::string_view setting : {HtmlListingWriter::kCreditAddress, HtmlListingWriter::kCreditName}) {
    EXPECT_FALSE(setting.empty());
    EXPECT_EQ(setting.find_first_of("\"<>&\r\n"), std::string_view::npos) << setting;
  }
}

TEST(HtmlListingWriter, LongLineOfImagesIsWrittenWhole) {
  PageUnderTest page(htmlOptions(1));
  page.writer.writeLineNumber("10 ");
  page.feed(0x22);
  for (int i = 0; i < 40; ++i) page.feed(0x93);
  page.feed(0x00);
  std::string expected = "<FONT COLOR=blue> 10 </FONT><FONT COLOR=green>\"";
  for (int i = 0; i < 40; ++i) expected += "<IMG SRC=d3.bmp ALT={CLR}>";
  EXPECT_EQ(page.takeWritten(), expected + "</FONT>\r\n");
}

TEST(HtmlListingWriter, DisabledWriterWritesAndChangesNothing) {
  StringSink file;
  RunOptions options = htmlOptions(1, "p/");
  options.writeHtml = kFalse;
  HtmlListingWriter writer(options, &file, tables());
  LineState state;
  writer.writeHead("t");
  writer.writeLoadAddress("LOAD address $1001");
  writer.writeLineNumber("10 ");
  writer.updateKeywordFont(0x99, state);
  EXPECT_EQ(state.keywordFontOpen, kFalse);
  writer.writeEntry(0x99, state);
  writer.writeQuote(state);
  state.keywordFontOpen = kTrue;
  writer.updateKeywordFont(0x41, state);
  EXPECT_EQ(state.keywordFontOpen, kTrue);
  writer.endLine(state);
  writer.writeFoot();
  writer.flush();
  EXPECT_EQ(file.bytes, "");
  EXPECT_EQ(file.writes, 0);
}

TEST(HtmlListingWriter, FullDiskIsReportedWhenFlushed) {
  StringSink file(6);
  HtmlListingWriter writer(htmlOptions(0), &file, tables());
  writer.writeHead("t");
  EXPECT_EQ(file.writes, 0);
  try {
    writer.flush();
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.site(), FaultSite::kWriteListing);
  }
  EXPECT_EQ(file.bytes, "<HTML>");
}
