// A whole line body written at once must give the bytes that the byte-by-byte operations give.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/line_state.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "program_generator.h"
#include "loaded_tables.h"
#include "string_sink.h"
#include "tables/char_tables.h"

namespace {

// The line bodies of a program, as the walker finds them.
std::vector<std::string_view> bodiesOf(const std::string& program) {
  std::vector<std::string_view> bodies;
  std::size_t at = 2;
  while (at + 4 <= program.size() && (program[at] != 0 || program[at + 1] != 0)) {
    at += 4;
    const std::size_t end = program.find('\0', at);
    if (end == std::string::npos) break;
    bodies.emplace_back(program.data() + at, end - at);
    at = end + 1;
  }
  return bodies;
}

struct Listings {
  std::string text;
  std::string html;
};

// Each body byte by byte, as the operations for single bytes take it, the end byte included.
Listings byteByByte(const std::vector<std::string_view>& bodies, const RunOptions& options) {
  StringSink textFile;
  StringSink htmlFile;
  TextListingWriter text(options.writeText, &textFile, tables());
  HtmlListingWriter html(options, &htmlFile, tables());
  for (std::string_view body : bodies) {
    LineState line;
    for (const char byte : body) {
      const auto code = static_cast<std::uint8_t>(byte);
      html.updateKeywordFont(code, line);
      if (code == '"') {
        text.writeQuote();
        html.writeQuote(line);
        line.inQuote = toggled(line.inQuote);
      } else {
        text.writeEntry(code, line.inQuote);
        html.writeEntry(code, line);
      }
    }
    html.updateKeywordFont(0, line);
    text.endLine();
    html.endLine(line);
  }
  text.flush();
  html.flush();
  return Listings{textFile.bytes, htmlFile.bytes};
}

Listings wholeBodies(const std::vector<std::string_view>& bodies, const RunOptions& options) {
  StringSink textFile;
  StringSink htmlFile;
  TextListingWriter text(options.writeText, &textFile, tables());
  HtmlListingWriter html(options, &htmlFile, tables());
  for (std::string_view body : bodies) {
    LineState line;
    text.writeBody(body);
    html.writeBody(body, line);
    for (const char byte : body) {
      if (byte == '"') line.inQuote = toggled(line.inQuote);
    }
    text.endLine();
    html.endLine(line);
  }
  text.flush();
  html.flush();
  return Listings{textFile.bytes, htmlFile.bytes};
}

TEST(ListingBody, WholeBodiesGiveTheBytesOfSingleBytes) {
  // No path, a short one, and one long enough that image entries outgrow the fixed-width copy.
  const char* const imagePaths[] = {"", "gfx/", "pictures/of/the/vic/20/character/set/"};
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    // The largest programs make pages of more than one buffer's worth.
    const std::string program = generateProgram(seed, seed % 2 == 0 ? kMaxProgramSize : 1500 * seed);
    const std::vector<std::string_view> bodies = bodiesOf(program);
    ASSERT_GT(bodies.size(), 10u);
    for (std::int16_t graphics : {0, 1}) {
      for (const char* imagePath : imagePaths) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", graphics " << graphics << ", path " << imagePath);
        RunOptions options;
        options.writeText = kTrue;
        options.writeHtml = kTrue;
        options.htmlGraphics = graphics;
        options.imagePath = imagePath;
        const Listings expected = byteByByte(bodies, options);
        const Listings listed = wholeBodies(bodies, options);
        EXPECT_EQ(listed.text, expected.text);
        EXPECT_EQ(listed.html, expected.html);
      }
    }
  }
}

TEST(ListingBody, EveryCodeInEveryStateMatches) {
  // Each code outside quotes after a plain byte and after a keyword token, then inside quotes;
  // a quote left open at the end of the line is closed there.
  std::vector<std::string> lines;
  for (int code = 1; code < kCodeCount; ++code) {
    const char c = static_cast<char>(code);
    lines.push_back(std::string{'A', c, '\x99', c, '"', c});
  }
  std::vector<std::string_view> bodies(lines.begin(), lines.end());
  for (std::int16_t graphics : {0, 1}) {
    SCOPED_TRACE(graphics);
    RunOptions options;
    options.writeText = kTrue;
    options.writeHtml = kTrue;
    options.htmlGraphics = graphics;
    options.imagePath = "i/";
    const Listings expected = byteByByte(bodies, options);
    const Listings listed = wholeBodies(bodies, options);
    EXPECT_EQ(listed.text, expected.text);
    EXPECT_EQ(listed.html, expected.html);
  }
}

TEST(ListingBody, DisabledWritersWriteNothing) {
  RunOptions options;
  StringSink textFile;
  StringSink htmlFile;
  TextListingWriter text(options.writeText, &textFile, tables());
  HtmlListingWriter html(options, &htmlFile, tables());
  LineState line;
  text.writeBody("\x99\"A");
  html.writeBody("\x99\"A", line);
  text.flush();
  html.flush();
  EXPECT_EQ(textFile.writes + htmlFile.writes, 0);
  EXPECT_EQ(line.keywordFontOpen, kFalse);
}

}  // namespace
