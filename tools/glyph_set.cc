/*
 * Parses the text drawings into 8x8 bitmaps by screen code and hands them out by bitmap name. The
 * constructor fills two parallel arrays, the pictures and the flags that say which exist, and
 * throws at the first mistake. forBitmap reduces a name to one of those codes and makes the
 * reversed form when it is asked for, so no reversed picture is stored. bitmapNames works from the
 * character tables instead and gives the names that need a picture.
 */
#include "tools/glyph_set.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tables/bitmap_file_name.h"
#include "tables/char_tables.h"
#include "tools/glyph_drawings.h"

namespace lumvane {

namespace {

// Serves both as the bit that marks a reversed name and as the first code past the plain
// characters.
constexpr int kReversed = 0x80;

// Capitals give -1 like any other character, so each code has a single spelling.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two lower-case hexadecimal digits at the start of `text`, or -1.
int hexByte(std::string_view text) {
  if (text.size() < 2) return -1;
  const int high = hexDigit(text[0]);
  const int low = hexDigit(text[1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Never returns, so the parser can use a code as an index right after its checks.
[[noreturn]] void mistake(std::size_t line, const std::string& what) {
  throw std::invalid_argument("glyph drawings, line " + std::to_string(line) + ": " + what);
}

}  // namespace

GlyphBitmap inverted(const GlyphBitmap& glyph) {
  GlyphBitmap result;
  // The complement is computed as an int with all upper bits set; the cast cuts it back to the
  // eight dots, so 0x80 becomes 0x7f.
  for (int row = 0; row < kGlyphSize; ++row) result.rows[row] = static_cast<std::uint8_t>(~glyph.rows[row]);
  return result;
}

GlyphSet::GlyphSet(std::string_view drawings) {
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // Gives the next line without its newline, or nothing at the end. A last line without a newline
  // is still returned, and a final newline adds no empty line. The count goes up only when a line
  // is returned.
  auto nextLine = [&]() -> std::optional<std::string_view> {
    if (start >= drawings.size()) return std::nullopt;
    const std::size_t end = std::min(drawings.find('\n', start), drawings.size());
    const std::string_view line = drawings.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    return line;
  };
  while (const std::optional<std::string_view> line = nextLine()) {
    // Empty lines may separate drawings but not stand inside one, where the row check refuses
    // them.
    if (line->empty()) continue;
    const int code = hexByte(*line);
    if (code < 0 || (line->size() > 2 && (*line)[2] != ' ')) {
      mistake(lineNumber, "expected a screen code in two lower-case hexadecimal digits");
    }
    // Must come before the arrays are indexed, since they have 128 entries.
    if (code >= kReversed) mistake(lineNumber, "only plain characters are drawn, below 80");
    if (drawn_[code])
      mistake(lineNumber, "screen code " + std::string(line->substr(0, 2)) + " is drawn twice");
    GlyphBitmap glyph;
    for (int row = 0; row < kGlyphSize; ++row) {
      const std::optional<std::string_view> dots = nextLine();
      if (!dots || dots->size() != kGlyphSize || dots->find_first_not_of("#.") != std::string_view::npos) {
        // At the end of the text the counter still names the last line read, so 1 is added to name
        // the place where the row was expected.
        mistake(dots ? lineNumber : lineNumber + 1, "expected a row of eight '#' or '.'");
      }
      for (int column = 0; column < kGlyphSize; ++column) {
        if ((*dots)[column] == '#') glyph.rows[row] |= static_cast<std::uint8_t>(0x80 >> column);
      }
    }
    glyphs_[code] = glyph;
    drawn_[code] = true;
  }
}

const GlyphSet& GlyphSet::builtIn() {
  // Built on the first call and shared from then on.
  static const GlyphSet set(glyphDrawings());
  return set;
}

bool GlyphSet::drawn(int code) const { return code >= 0 && code < kReversed && drawn_[code]; }

int GlyphSet::drawnCount() const { return static_cast<int>(std::count(drawn_.begin(), drawn_.end(), true)); }

// Examples: 0x41 is drawing 0x41, 0xc1 is the same one inverted, and 0x2c is drawing 0x1c, which
// 0x9c shows inverted.
GlyphBitmap GlyphSet::forBitmap(int name) const {
  // The tables name the plain pound sign and arrows after the codes that the program gives them.
  constexpr int kPlainSigns[] = {0x2c, 0x2e, 0x2f};
  const bool plainSign =
      std::find(std::begin(kPlainSigns), std::end(kPlainSigns), name) != std::end(kPlainSigns);
  const int code = plainSign ? name - 0x10 : (name & ~kReversed);
  if (name < 0 || name > 0xff || !drawn(code)) {
    throw std::out_of_range("no drawing for bitmap " + std::string(bitmapFileName(name & 0xff)));
  }
  return (name & kReversed) != 0 ? inverted(glyphs_[code]) : glyphs_[code];
}

std::vector<int> bitmapNames() {
  // Marking names in a table removes repeats and gives ascending order without a sort.
  std::vector<bool> named(256);
  for (int code = 0; code < kCodeCount; ++code) {
    // The same code can show different pictures inside and outside quotes, so both sides are
    // asked.
    for (const bool inQuote : {false, true}) {
      const int name = charTables().htmlEntry(static_cast<std::uint8_t>(code), true, inQuote).image;
      if (name >= 0) named[static_cast<std::size_t>(name)] = true;
    }
  }
  std::vector<int> names;
  for (int name = 0; name < 256; ++name) {
    if (named[name]) names.push_back(name);
  }
  return names;
}

}  // namespace lumvane
