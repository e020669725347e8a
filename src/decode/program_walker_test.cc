#include "decode/program_walker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "run_error.h"
#include "recording_console.h"
#include "loaded_tables.h"
#include "string_sink.h"

namespace {

// "01 10 0c 10" -> the bytes 0x01 0x10 0x0C 0x10.
std::string hexBytes(const std::string& text) {
  std::string bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return bytes;
}

// One run of the walker with both listing files wanted.
struct Listing {
  RecordingConsole console;
  std::string text;
  std::string html;
  std::string error;  // the message of the RunError that ended the walk, if any
  std::int16_t bytePosition = 0;
};

Listing walk(const std::string& file, std::deque<Key> keys = {}, std::int16_t graphics = 0) {
  Listing listing;
  listing.console.keys = std::move(keys);
  RunOptions options;
  options.baseName = "t";
  options.writeText = kTrue;
  options.writeHtml = kTrue;
  options.htmlGraphics = graphics;
  StringSink textFile;
  StringSink htmlFile;
  TextListingWriter text(options.writeText, &textFile, tables());
  HtmlListingWriter html(options, &htmlFile, tables());
  ProgramFileReader reader(file);
  ProgramWalker walker(reader, listing.console, tables(), text, html, options.baseName);
  try {
    walker.walkProgram();
  } catch (const RunError& error) {
    listing.error = error.what();
  }
  // As the run driver does on every way out, so that what was written before a failure is kept.
  text.flush();
  html.flush();
  listing.text = textFile.bytes;
  listing.html = htmlFile.bytes;
  listing.bytePosition = reader.bytePosition;
  return listing;
}

std::vector<std::string> crlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

const std::string kFoot = std::string("</PRE>\r\n<HR>\r\nConverted to HTML using <TT><B>lumvane.exe v1.45</TT></B> by ") +
                          "<A HREF=\"mailto:" + std::string(HtmlListingWriter::kCreditAddress) + "\">" +
                          std::string(HtmlListingWriter::kCreditName) + "</A>\r\n</BODY></HTML>\r\n";

// The whole page for base name "t": head, the LOAD address line, `lines` and, when `footed`, the foot.
std::string page(const std::string& address, const std::string& lines, bool footed = true) {
  return "<HTML><HEAD><TITLE>t.prg for the Vic 20</TITLE></HEAD>\r\n<BODY>\r\n"
         "Program listing of <TT><B>t.prg</B></TT> for the Vic 20\r\n<HR>\r\n<PRE>\r\n"
         "&nbsp;LOAD address $" + address + "\r\n\r\n" + lines + (footed ? kFoot : "");
}

// The listing lines of a page: from line 8 up to the line before "</PRE>".
std::vector<std::string> pageListingLines(const std::string& html) {
  std::vector<std::string> lines = crlfLines(html);
  std::vector<std::string> listing;
  for (std::size_t i = 7; i < lines.size() && lines[i] != "</PRE>"; ++i) listing.push_back(lines[i]);
  return listing;
}

const std::string kPrintHi = hexBytes("01 10 0c 10 0a 00 99 20 22 48 49 22 00 00 00");
const std::string kPrintHiHtml =
    "<FONT COLOR=blue> 10 </FONT><FONT COLOR=red>PRINT</FONT> <FONT COLOR=green>\"HI\"</FONT>\r\n";
// Three lines "10 A", "20 B", "30 C".
const std::string kThreeLines =
    hexBytes("01 10 01 01 0a 00 41 00 01 01 14 00 42 00 01 01 1e 00 43 00 00 00");

}  // namespace

TEST(ProgramWalker, PrintHiLineReachesEveryOutput) {
  const Listing listing = walk(kPrintHi);
  const std::vector<ConsoleEvent> expected = {
      shown(15, "LOAD address $1001"), shownLineEnd(15),
      shown(1, "10 "), shown(4, "PRINT"), shown(15, " "),
      shown(2, "\""), shown(2, "H"), shown(2, "I"), shown(2, "\""), shownLineEnd(15),
  };
  EXPECT_EQ(listing.console.events, expected);
  EXPECT_EQ(listing.console.color, 15);
  EXPECT_EQ(listing.text, "10 PRINT \"HI\"\r\n");
  EXPECT_EQ(listing.html, page("1001", kPrintHiHtml));
  EXPECT_EQ(listing.error, "");
  EXPECT_EQ(listing.console.pollCount, 2);
}

TEST(ProgramWalker, LoadAddressIsFourUpperCaseHexDigits) {
  const struct {
    const char* file;
    const char* shown;
  } cases[] = {
      {"", "LOAD address $0000"},
      {"01 10 00 00", "LOAD address $1001"},
      {"01 04 00 00", "LOAD address $0401"},
      {"ab cd 00 00", "LOAD address $CDAB"},
      {"ff", "LOAD address $00FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Listing listing = walk(hexBytes(c.file));
    EXPECT_EQ(listing.console.events, (std::vector<ConsoleEvent>{shown(15, c.shown), shownLineEnd(15)}));
    EXPECT_EQ(listing.text, "");
    EXPECT_EQ(listing.html, page(std::string(c.shown).substr(14), ""));
    EXPECT_EQ(listing.error, "");
  }
}

TEST(ProgramWalker, ShortFilesEndAtTheZerosPastTheEnd) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
    const char* htmlLines;
  } cases[] = {
      {"cut inside a body", "01 10 0c 10 0a 00 99 20", "10 PRINT \r\n",
       "<FONT COLOR=blue> 10 </FONT><FONT COLOR=red>PRINT</FONT> \r\n"},
      {"cut inside a quote", "01 10 0c 10 0a 00 22 48", "10 \"H\r\n",
       "<FONT COLOR=blue> 10 </FONT><FONT COLOR=green>\"H</FONT>\r\n"},
      {"cut after the first byte of a link", "01 10 0c 10 0a 00 41 00 0c", "10 A\r\n0 \r\n",
       "<FONT COLOR=blue> 10 </FONT>A\r\n<FONT COLOR=blue> 0 </FONT>\r\n"},
      {"cut after a link", "01 10 0c 10", "0 \r\n", "<FONT COLOR=blue> 0 </FONT>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Listing listing = walk(hexBytes(c.file));
    EXPECT_EQ(listing.text, c.text);
    EXPECT_EQ(listing.html, page("1001", c.htmlLines));
    EXPECT_EQ(listing.error, "");
  }
}

TEST(ProgramWalker, LineNumbersZeroAndTopShowInFull) {
  const Listing listing = walk(hexBytes("01 10 01 01 00 00 00 01 01 ff ff 00 00 00"));
  const std::vector<ConsoleEvent> expected = {
      shown(15, "LOAD address $1001"), shownLineEnd(15),
      shown(1, "0 "), shownLineEnd(15),
      shown(1, "65535 "), shownLineEnd(15),
  };
  EXPECT_EQ(listing.console.events, expected);
  EXPECT_EQ(listing.text, "0 \r\n65535 \r\n");
  EXPECT_EQ(pageListingLines(listing.html),
            (std::vector<std::string>{"<FONT COLOR=blue> 0 </FONT>", "<FONT COLOR=blue> 65535 </FONT>"}));
}

TEST(ProgramWalker, OddQuoteStaysGreenToLineEndAndNextLineStartsOutside) {
  const Listing listing = walk(hexBytes("01 10 01 01 0a 00 22 41 93 00 01 01 14 00 41 93 00 00 00"));
  const std::vector<ConsoleEvent> expected = {
      shown(15, "LOAD address $1001"), shownLineEnd(15),
      shown(1, "10 "), shown(2, "\""), shown(2, "A"), shown(2, "{CLR}"), shownLineEnd(15),
      shown(1, "20 "), shown(15, "A"), shown(4, "LOAD"), shownLineEnd(15),
  };
  EXPECT_EQ(listing.console.events, expected);
  EXPECT_EQ(listing.text, "10 \"A{CLR}\r\n20 ALOAD\r\n");
  EXPECT_EQ(pageListingLines(listing.html),
            (std::vector<std::string>{"<FONT COLOR=blue> 10 </FONT><FONT COLOR=green>\"A{CLR}</FONT>",
                                      "<FONT COLOR=blue> 20 </FONT>A<FONT COLOR=red>LOAD</FONT>"}));
}

TEST(ProgramWalker, TwoQuotesInARowLeaveTheQuoteStateAsItWas) {
  const Listing listing = walk(hexBytes("01 10 01 01 0a 00 22 22 93 00 00 00"));
  const std::vector<ConsoleEvent> expected = {
      shown(15, "LOAD address $1001"), shownLineEnd(15),
      shown(1, "10 "), shown(2, "\""), shown(2, "\""), shown(4, "LOAD"), shownLineEnd(15),
  };
  EXPECT_EQ(listing.console.events, expected);
  EXPECT_EQ(listing.text, "10 \"\"LOAD\r\n");
  EXPECT_EQ(pageListingLines(listing.html),
            (std::vector<std::string>{
                "<FONT COLOR=blue> 10 </FONT><FONT COLOR=green>\"\"</FONT><FONT COLOR=red>LOAD</FONT>"}));
}

TEST(ProgramWalker, SameByteRendersByQuoteState) {
  const struct {
    std::uint8_t code;
    const char* outside;
    int outsideColor;
    const char* inside;
    const char* htmlLine;
  } cases[] = {
      {0x93, "LOAD", 4, "{CLR}", "<FONT COLOR=red>LOAD</FONT><FONT COLOR=green>\"{CLR}</FONT>"},
      {0x99, "PRINT", 4, "{C=6}", "<FONT COLOR=red>PRINT</FONT><FONT COLOR=green>\"{C=6}</FONT>"},
      {0xFF, "{PI}", 4, "{PI}", "<FONT COLOR=red>{PI}</FONT><FONT COLOR=green>\"{PI}</FONT>"},
      {0x5E, "^", 15, "{U ARROW}", "^<FONT COLOR=green>\"{U ARROW}</FONT>"},
      {0xB3, "<", 4, "{C=W}", "<FONT COLOR=red>&lt;</FONT><FONT COLOR=green>\"{C=W}</FONT>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outside);
    std::string file = hexBytes("01 10 01 01 0a 00");
    file += {static_cast<char>(c.code), '"', static_cast<char>(c.code), '\0', '\0', '\0'};
    const Listing listing = walk(file);
    const std::vector<ConsoleEvent> expected = {
        shown(15, "LOAD address $1001"), shownLineEnd(15),
        shown(1, "10 "), shown(c.outsideColor, c.outside), shown(2, "\""), shown(2, c.inside), shownLineEnd(15),
    };
    EXPECT_EQ(listing.console.events, expected);
    EXPECT_EQ(listing.text, std::string("10 ") + c.outside + "\"" + c.inside + "\r\n");
    EXPECT_EQ(pageListingLines(listing.html),
              (std::vector<std::string>{std::string("<FONT COLOR=blue> 10 </FONT>") + c.htmlLine}));
  }
}

TEST(ProgramWalker, LongBodyKeepsItsQuoteStateFromRunToRun) {
  // Longer than a line can be typed, as in a damaged file: each quote run reaches the console in a
  // call of its own, and what a quote opens stays open in the calls that follow until it closes.
  const std::string body = std::string(300, 'A') + "\"" + std::string(300, 'B') + "\"" + std::string(300, 'C');
  const Listing listing = walk(hexBytes("01 10 01 01 0a 00") + body + std::string(3, '\0'));
  std::vector<ConsoleEvent> expected = {shown(kPcBrightWhite, "LOAD address $1001"), shownLineEnd(),
                                        shown(kPcBlue, "10 ")};
  bool inQuote = false;
  for (const char byte : body) {
    const bool quote = byte == '"';
    expected.push_back(shown(inQuote || quote ? kPcGreen : kPcBrightWhite, std::string(1, byte)));
    if (quote) inQuote = !inQuote;
  }
  expected.push_back(shownLineEnd());
  EXPECT_EQ(listing.console.events, expected);
  EXPECT_EQ(listing.text, "10 " + body + "\r\n");
}

TEST(ProgramWalker, LinkValuesAndBytesAfterTheEndLinkDoNotMatter) {
  const Listing reference = walk(kPrintHi);
  const std::string otherLink = hexBytes("01 10 ff ff 0a 00 99 20 22 48 49 22 00 00 00");
  const std::string trailing = kPrintHi + hexBytes("01 01 14 00 41 00 00 00 ff");
  for (const std::string& file : {otherLink, trailing}) {
    const Listing listing = walk(file);
    EXPECT_EQ(listing.console.events, reference.console.events);
    EXPECT_EQ(listing.text, reference.text);
    EXPECT_EQ(listing.html, reference.html);
    // Nothing past the end link was read.
    EXPECT_EQ(listing.bytePosition, static_cast<std::int16_t>(kPrintHi.size()));
  }
}

TEST(ProgramWalker, EscBetweenLinesStopsAfterTheLineShown) {
  const struct {
    std::deque<Key> keys;
    std::size_t linesListed;
    int polls;  // one after each line record, the end link's included
  } cases[] = {
      {{}, 3, 4},
      {{"\x1b"}, 1, 1},
      {{"x", "\x1b"}, 2, 2},                   // the second key is seen only after the next line
      {{std::string("\0H", 2), "\x1b"}, 2, 2},  // a two-character key is taken and dropped
      {{"a", "b", "\x1b"}, 3, 3},              // Esc after the last line: the end link is not read
      {{"a", "b", "c", "\x1b"}, 3, 4},
  };
  const char* const allText[] = {"10 A\r\n", "20 B\r\n", "30 C\r\n"};
  const char* const allHtml[] = {"<FONT COLOR=blue> 10 </FONT>A\r\n", "<FONT COLOR=blue> 20 </FONT>B\r\n",
                                 "<FONT COLOR=blue> 30 </FONT>C\r\n"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linesListed);
    const Listing listing = walk(kThreeLines, c.keys);
    std::string text;
    std::string html;
    std::vector<ConsoleEvent> shownEvents = {shown(15, "LOAD address $1001"), shownLineEnd(15)};
    for (std::size_t i = 0; i < c.linesListed; ++i) {
      text += allText[i];
      html += allHtml[i];
      shownEvents.push_back(shown(1, std::to_string(10 * (i + 1)) + " "));
      shownEvents.push_back(shown(15, std::string(1, static_cast<char>('A' + i))));
      shownEvents.push_back(shownLineEnd(15));
    }
    EXPECT_EQ(listing.console.events, shownEvents);
    EXPECT_EQ(listing.text, text);
    EXPECT_EQ(listing.html, page("1001", html));
    EXPECT_EQ(listing.console.pollCount, c.polls);
  }
}

TEST(ProgramWalker, The32768thByteEndsTheWalkWithBadRecordNumber) {
  const struct {
    const char* what;
    std::size_t bodyLength;
    bool endByte;
    const char* error;
  } cases[] = {
      // 2 + 4 + body + 1 + 2 bytes: the end link's last byte is the 32767th.
      {"program fills the limit exactly", 32758, true, ""},
      {"end link's second byte is the 32768th", 32759, true, "Bad record number"},
      {"body runs past the limit", 40000, false, "Bad record number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = hexBytes("01 10 01 01 0a 00") + std::string(c.bodyLength, 'A');
    if (c.endByte) file += std::string(3, '\0');
    const Listing listing = walk(file);
    EXPECT_EQ(listing.error, c.error);
    EXPECT_EQ(listing.bytePosition, c.error[0] == '\0' ? static_cast<std::int16_t>(file.size()) : 32767);
    const std::size_t shownBody = c.endByte ? c.bodyLength : 32767 - 6;
    const std::string body = "10 " + std::string(shownBody, 'A');
    const std::string lineEnd = c.endByte ? "\r\n" : "";
    EXPECT_EQ(listing.text, body + lineEnd);
    // The page gets no foot after the failure, and an unfinished line stays unfinished.
    EXPECT_EQ(listing.html, page("1001", "<FONT COLOR=blue> 10 </FONT>" + std::string(shownBody, 'A') + lineEnd,
                                 c.error[0] == '\0'));
    EXPECT_EQ(listing.console.events.back().lineEnd, c.endByte);
  }
}

namespace {

// Strips the tags of one listing line and decodes the three entities; "" marks a bare "&", "<" or ">".
std::string pageLineText(const std::string& line, bool* bare) {
  std::string plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '<') {
      const std::size_t close = line.find('>', i);
      if (close == std::string::npos) {
        *bare = true;
        return plain;
      }
      i = close;
    } else if (line[i] == '>') {
      *bare = true;
    } else if (line[i] == '&') {
      bool known = false;
      static const struct {
        std::string name;
        char character;
      } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
      for (const auto& entity : kEntities) {
        if (line.compare(i, entity.name.size(), entity.name) == 0) {
          plain += entity.character;
          i += entity.name.size() - 1;
          known = true;
          break;
        }
      }
      if (!known) *bare = true;
    } else {
      plain += line[i];
    }
  }
  return plain;
}

// Every "<FONT " is closed by "</FONT>" on the same line, never two open at once.
bool fontsBalanced(const std::string& line) {
  int open = 0;
  for (std::size_t i = line.find('<'); i != std::string::npos; i = line.find('<', i + 1)) {
    if (line.compare(i, 6, "<FONT ") == 0) ++open;
    if (line.compare(i, 7, "</FONT>") == 0) --open;
    if (open < 0 || open > 1) return false;
  }
  return open == 0;
}

std::string generatedProgram(std::mt19937& random) {
  // Bytes that matter to the listing come often; any byte may come.
  static const std::uint8_t kInteresting[] = {0x22, 0x22, 0x22, 0x99, 0x93, 0xCB, 0xA4, 0xB1, 0xB3, 0xFF,
                                              0x26, 0x3C, 0x3E, 0x5E, 0x20, 0x41, 0xDE, 0xE0, 0xA0, 0x12};
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::string file = {static_cast<char>(below(256)), static_cast<char>(below(256))};
  const unsigned lineCount = below(10);
  for (unsigned line = 0; line < lineCount; ++line) {
    const unsigned link = 1 + below(65535);
    const unsigned number = below(65536);
    file += {static_cast<char>(link & 0xFF), static_cast<char>(link >> 8), static_cast<char>(number & 0xFF),
             static_cast<char>(number >> 8)};
    const unsigned length = below(70);
    for (unsigned i = 0; i < length; ++i) {
      const unsigned byte = below(2) == 0 ? kInteresting[below(sizeof kInteresting)] : 1 + below(255);
      file += static_cast<char>(byte);
    }
    file += '\0';
  }
  file += std::string(2, '\0');
  if (below(5) == 0) file.resize(below(static_cast<unsigned>(file.size()) + 1));  // a cut file
  return file;
}

}  // namespace

TEST(ProgramWalker, OutputsAgreeOnGeneratedPrograms) {
  std::mt19937 random(20240611);
  for (int program = 0; program < 300; ++program) {
    const std::string file = generatedProgram(random);
    SCOPED_TRACE("program " + std::to_string(program));
    const Listing listing = walk(file);
    ASSERT_EQ(listing.error, "");
    ASSERT_TRUE(listing.text.empty() || listing.text.compare(listing.text.size() - 2, 2, "\r\n") == 0);
    const std::vector<std::string> textLines = crlfLines(listing.text);

    // The console, pieces joined per line, says what the text listing says, below the LOAD line.
    std::vector<std::string> shownLines = listing.console.shownLines();
    ASSERT_FALSE(shownLines.empty());
    EXPECT_EQ(shownLines.front().substr(0, 14), "LOAD address $");
    shownLines.erase(shownLines.begin());
    EXPECT_EQ(shownLines, textLines);

    // The page says it too, once its tags are gone, with the blank before each line number.
    const std::vector<std::string> htmlLines = pageListingLines(listing.html);
    ASSERT_EQ(htmlLines.size(), textLines.size());
    for (std::size_t i = 0; i < htmlLines.size(); ++i) {
      bool bare = false;
      EXPECT_EQ(pageLineText(htmlLines[i], &bare), " " + textLines[i]) << htmlLines[i];
      EXPECT_FALSE(bare) << htmlLines[i];
    }
    for (const std::string& line : crlfLines(listing.html)) EXPECT_TRUE(fontsBalanced(line)) << line;
    for (const std::string& line : crlfLines(walk(file, {}, 1).html)) EXPECT_TRUE(fontsBalanced(line)) << line;
  }
}
