/// Small helpers for comparing listings as a reader sees them: on the screen, in the file, on the page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/hex_digits.h"

namespace lumvane {

/// `text` with its CR bytes left out, so that CR LF lines compare with LF ones.
inline std::string withoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

/// The LOAD address line that the program file `program` must give, worked out from its first two
/// bytes; a byte that the file does not have counts as 0, as the walk reads it.
inline std::string loadAddressLine(std::string_view program) {
  const unsigned low = program.size() > 0 ? static_cast<unsigned char>(program[0]) : 0;
  const unsigned high = program.size() > 1 ? static_cast<unsigned char>(program[1]) : 0;
  const unsigned address = low + 256 * high;
  std::string line = "LOAD address $";
  for (int shift = 12; shift >= 0; shift -= 4) line += upperHexDigit(address >> shift);
  return line;
}

/// What a browser shows of one line of the page, and the first thing in the line that the page
/// must not hold.
struct PageText {
  std::string shown;
  /// Empty when the line is sound; otherwise what is wrong with it: a tag without its ">", a ">"
  /// outside a tag, an "&" that starts no character reference, or a FONT element opened inside
  /// another, closed unopened, or left open at the line end.
  std::string_view fault;
};

/// True when `text` holds `part` from `at` on.
inline bool holdsAt(std::string_view text, std::size_t at, std::string_view part) {
  if (text.size() - at < part.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (text[at + i] != part[i]) return false;
  }
  return true;
}

/// Reads the page line `line` into `page`, whose room is kept: the text with its tags dropped and
/// its character references decoded, up to the first fault. With `mustClose` false the line may end
/// inside a FONT element, as a line cut short does.
inline void readPageLine(std::string_view line, PageText& page, bool mustClose = true) {
  static constexpr std::string_view kReferences[][2] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
  // Never longer than the line; cut to what was shown at the end.
  page.shown.resize(line.size());
  std::size_t shown = 0;
  page.fault = std::string_view();
  int openFonts = 0;
  std::size_t i = 0;
  while (i < line.size() && page.fault.empty()) {
    const char c = line[i];
    if (c == '<') {
      std::size_t close = i + 1;
      while (close < line.size() && line[close] != '>') ++close;
      if (close == line.size()) {
        page.fault = "a tag without its closing \">\"";
      } else if (holdsAt(line, i, "<FONT ") && ++openFonts > 1) {
        page.fault = "a FONT element opened inside another";
      } else if (close - i + 1 == 7 && holdsAt(line, i, "</FONT>") && --openFonts < 0) {
        page.fault = "a FONT element closed that was not open";
      }
      i = close + 1;
    } else if (c == '>') {
      page.fault = "a \">\" outside a tag";
    } else if (c == '&') {
      std::size_t length = 0;
      for (const auto& reference : kReferences) {
        if (holdsAt(line, i, reference[0])) {
          page.shown[shown++] = reference[1][0];
          length = reference[0].size();
          break;
        }
      }
      if (length == 0) page.fault = "an \"&\" that starts no character reference";
      i += length;
    } else {
      page.shown[shown++] = c;
      ++i;
    }
  }
  page.shown.resize(shown);
  if (page.fault.empty() && mustClose && openFonts != 0)
    page.fault = "a FONT element left open at the line end";
}

/// readPageLine into a fresh PageText.
inline PageText pageTextOf(std::string_view line, bool mustClose = true) {
  PageText page;
  readPageLine(line, page, mustClose);
  return page;
}

}  // namespace lumvane
