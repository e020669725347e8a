/// Each listing of one program line written the plain way, a byte at a time from the character tables: what
/// the listings' own ways of writing must give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "tables/char_tables.h"
#include "tables/hex_digits.h"
#include "testing/recording_console.h"

namespace lumvane {

/// Calls `each(code, inQuote)` for every byte of `body` that is not a quote and `quote()` for every quote.
template <typename Each, typename Quote>
void forEachByte(std::string_view body, Each&& each, Quote&& quote) {
  bool inQuote = false;
  for (const char byte : body) {
    if (byte == '"') {
      quote(inQuote);
      inQuote = !inQuote;
    } else {
      each(static_cast<std::uint8_t>(byte), inQuote);
    }
  }
}

/// The line of the text file: the number, a blank, each byte's text entry, CR LF unless it was cut.
inline std::string referenceTextLine(unsigned number, std::string_view body, bool ended = true) {
  std::string line = std::to_string(number) + " ";
  forEachByte(
      body, [&line](std::uint8_t code, bool inQuote) { line += charTables().textEntry(code, inQuote); },
      [&line](bool) { line += '"'; });
  if (ended) line += "\r\n";
  return line;
}

/// What the screen is shown of the line: the number blue, then one piece per byte, keywords red,
/// quotes and what they hold green, the rest bright white, except that a blank piece, which needs no
/// colour, is in the colour before it; then the line end in bright white unless the line was cut.
inline std::vector<ConsoleEvent> referenceScreenLine(unsigned number, std::string_view body,
                                                     bool ended = true) {
  std::vector<ConsoleEvent> events = {shown(kPcBlue, std::to_string(number) + " ")};
  const auto add = [&events](int color, std::string_view text) {
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    events.push_back(shown(blank ? events.back().color : color, std::string(text)));
  };
  forEachByte(
      body,
      [&add](std::uint8_t code, bool inQuote) {
        add(inQuote                        ? kPcGreen
            : charTables().isKeyword(code) ? kPcRed
                                           : kPcBrightWhite,
            charTables().textEntry(code, inQuote));
      },
      [&add](bool) { add(kPcGreen, "\""); });
  if (ended) events.push_back(shownLineEnd(kPcBrightWhite));
  return events;
}

/// A page entry: the text with "&", "<" and ">" escaped, or with graphics the image tag, the path in
/// front of its name and the mnemonic, blanks left out, as ALT when it names a character.
inline std::string referencePageEntry(std::uint8_t code, bool inQuote, bool graphics,
                                      std::string_view encodedPath) {
  const CharTables::GraphicsEntry entry = charTables().htmlEntry(code, graphics, inQuote);
  std::string out;
  if (entry.image < 0) {
    for (const char c : entry.text) {
      if (c == '&') {
        out += "&amp;";
      } else if (c == '<') {
        out += "&lt;";
      } else if (c == '>') {
        out += "&gt;";
      } else {
        out += c;
      }
    }
    return out;
  }
  out = "<IMG SRC=" + std::string(encodedPath) + lowerHexDigit(entry.image >> 4) +
        lowerHexDigit(entry.image) + ".bmp";
  if (entry.text.size() > 1 && entry.text[0] == '{' && entry.text != "{SYM}") {
    out += " ALT=";
    for (const char c : entry.text) {
      if (c != ' ') out += c;
    }
  }
  return out + ">";
}

/// The page line: the number in a blue element after a blank, then each byte's entry; a run of
/// keywords shares one red element, a quote opens a green one that the next quote or the line end
/// closes. A cut line ends after its last byte, its element left open.
inline std::string referencePageLine(unsigned number, std::string_view body, bool graphics = false,
                                     std::string_view encodedPath = "", bool ended = true) {
  std::string line = "<FONT COLOR=blue> " + std::to_string(number) + " </FONT>";
  bool keywordOpen = false;
  bool quoteOpen = false;
  forEachByte(
      body,
      [&](std::uint8_t code, bool inQuote) {
        if (!inQuote) {
          const bool keyword = charTables().isKeyword(code);
          if (keyword && !keywordOpen) line += "<FONT COLOR=red>";
          if (!keyword && keywordOpen) line += "</FONT>";
          keywordOpen = keyword;
        }
        line += referencePageEntry(code, inQuote, graphics, encodedPath);
      },
      [&](bool inQuote) {
        if (inQuote) {
          line += "\"</FONT>";
        } else {
          if (keywordOpen) line += "</FONT>";
          keywordOpen = false;
          line += "<FONT COLOR=green>\"";
        }
        quoteOpen = !inQuote;
      });
  if (!ended) return line;
  if (keywordOpen || quoteOpen) line += "</FONT>";
  return line + "\r\n";
}

}  // namespace lumvane
