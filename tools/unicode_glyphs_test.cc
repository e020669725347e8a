// The Unicode characters of the --unicode listing against Unicode's own data and the project's glyphs.
#include "tables/unicode_glyphs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "text/utf8_char.h"
#include "tools/glyph_set.h"

namespace lumvane {

namespace {

constexpr const char* kUnicodeData = "/usr/share/unicode/UnicodeData.txt";

std::map<char32_t, std::string> unicodeNames() {
  std::map<char32_t, std::string> names;
  std::ifstream in(kUnicodeData);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t first = line.find(';');
    const std::size_t second = line.find(';', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    names[static_cast<char32_t>(std::strtoul(line.substr(0, first).c_str(), nullptr, 16))] =
        line.substr(first + 1, second - first - 1);
  }
  return names;
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// How many eighths a fraction in a block's name is.
std::optional<int> eighthsOf(const std::string& fraction) {
  static const std::map<std::string, int> kFractions = {
      {"ONE EIGHTH", 1},   {"ONE QUARTER", 2},    {"THREE EIGHTHS", 3}, {"HALF", 4},
      {"FIVE EIGHTHS", 5}, {"THREE QUARTERS", 6}, {"SEVEN EIGHTHS", 7},
  };
  const auto found = kFractions.find(fraction);
  return found == kFractions.end() ? std::nullopt : std::optional<int>(found->second);
}

// The cells of the band of `eighths` along one edge of the cell.
bool inBand(const std::string& edge, int eighths, int row, int column) {
  if (edge == "UPPER") return row < eighths;
  if (edge == "LOWER") return row >= kGlyphSize - eighths;
  if (edge == "LEFT") return column < eighths;
  if (edge == "RIGHT") return column >= kGlyphSize - eighths;
  return false;
}

// The 8x8 picture that a block element, quadrant, eighth or shade is by its name, or nothing when
// the name is of none of those.
std::optional<GlyphBitmap> pictureOf(const std::string& name) {
  std::function<bool(int, int)> dark;
  std::string rest;
  if (startsWith(name, "QUADRANT ")) {
    // "QUADRANT UPPER LEFT AND LOWER RIGHT": each named quarter is dark.
    std::istringstream words(name.substr(9));
    std::vector<std::pair<bool, bool>> quarters;  // lower, right
    std::string vertical, horizontal, conjunction;
    while (words >> vertical >> horizontal) {
      if ((vertical != "UPPER" && vertical != "LOWER") || (horizontal != "LEFT" && horizontal != "RIGHT"))
        return std::nullopt;
      quarters.emplace_back(vertical == "LOWER", horizontal == "RIGHT");
      if (!(words >> conjunction)) break;
      if (conjunction != "AND") return std::nullopt;
    }
    dark = [quarters](int row, int column) {
      for (const auto& [lower, right] : quarters)
        if ((row >= 4) == lower && (column >= 4) == right) return true;
      return false;
    };
  } else if (endsWith(name, "MEDIUM SHADE")) {
    // A shade of two-by-two dots, the top left dark, over the whole cell or the half named.
    const std::string half = name.substr(0, name.size() - 12);
    std::string edge;
    if (!half.empty()) {
      if (!endsWith(half, " HALF ")) return std::nullopt;
      edge = half.substr(0, half.size() - 6);
    }
    dark = [edge](int row, int column) {
      return (edge.empty() || inBand(edge, 4, row, column)) && (row / 2 + column / 2) % 2 == 0;
    };
  } else if (startsWith(name, "HORIZONTAL ONE EIGHTH BLOCK-") && name.size() == 29) {
    const int row = name[28] - '1';
    dark = [row](int r, int) { return r == row; };
  } else if (startsWith(name, "VERTICAL ONE EIGHTH BLOCK-") && name.size() == 27) {
    // The project draws vertical strokes two dots wide, so that they keep their weight on the wide
    // dots of a television: the named column and the one to its right.
    const int column = name[26] - '1';
    dark = [column](int, int c) { return c == column || c == column + 1; };
  } else if (endsWith(name, " AND UPPER ONE EIGHTH BLOCK") || endsWith(name, " AND LOWER ONE EIGHTH BLOCK")) {
    const std::string side = name.substr(0, name.find(' '));
    const std::string end = name.substr(side.size() + 5, 5);
    dark = [side, end](int row, int column) {
      return inBand(side, 1, row, column) || inBand(end, 1, row, column);
    };
  } else if (endsWith(name, " BLOCK")) {
    // "LEFT THREE EIGHTHS BLOCK": that much of the cell from that edge.
    const std::string edge = name.substr(0, name.find(' '));
    const std::optional<int> eighths = eighthsOf(name.substr(edge.size() + 1, name.size() - edge.size() - 7));
    if (!eighths) return std::nullopt;
    const int band = *eighths;
    dark = [edge, band](int row, int column) { return inBand(edge, band, row, column); };
  } else {
    return std::nullopt;
  }
  GlyphBitmap picture;
  for (int row = 0; row < kGlyphSize; ++row) {
    for (int column = 0; column < kGlyphSize; ++column) {
      if (dark(row, column)) picture.rows[row] |= static_cast<std::uint8_t>(0x80 >> column);
    }
  }
  return picture;
}

std::string drawing(const GlyphBitmap& glyph) {
  std::string text;
  for (int row = 0; row < kGlyphSize; ++row) {
    text += '\n';
    for (int column = 0; column < kGlyphSize; ++column) text += glyph.dark(row, column) ? '#' : '.';
  }
  return text;
}

// The bitmap that shows a screen code: the plain pound sign and arrows have names of their own.
int bitmapOf(int screenCode) { return screenCode < 0x20 ? screenCode + 0x10 : screenCode; }

}  // namespace

TEST(UnicodeGlyphs, NamesAreUnicodesOwnAndTheBytesTheirUtf8) {
  std::ifstream probe(kUnicodeData);
  if (!probe) GTEST_SKIP() << kUnicodeData << " not found (Debian's unicode-data)";
  const std::map<char32_t, std::string> names = unicodeNames();
  for (const UnicodeGlyph* glyph = unicodeGlyphsBegin(); glyph != unicodeGlyphsEnd(); ++glyph) {
    const auto found = names.find(glyph->codePoint);
    ASSERT_NE(found, names.end()) << std::hex << glyph->codePoint;
    EXPECT_EQ(found->second, glyph->name) << std::hex << glyph->codePoint;
    const Utf8Char decoded = decodeUtf8(utf8Bytes(glyph->codePoint).view());
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.codePoint, glyph->codePoint);
    EXPECT_EQ(decoded.size, utf8Bytes(glyph->codePoint).size);
  }
}

TEST(UnicodeGlyphs, BlocksQuadrantsEighthsAndShadesAreThePictureTheirNameSays) {
  const GlyphSet& glyphs = GlyphSet::builtIn();
  int pictured = 0;
  for (const UnicodeGlyph* glyph = unicodeGlyphsBegin(); glyph != unicodeGlyphsEnd(); ++glyph) {
    const std::string name(glyph->name);
    const std::optional<GlyphBitmap> picture = pictureOf(name);
    const bool pictureClass = name.find("BLOCK") != std::string::npos ||
                              name.find("QUADRANT") != std::string::npos ||
                              name.find("SHADE") != std::string::npos;
    if (!pictureClass) {
      // Every other name plainly says what the glyph is.
      static const char* const kPlainWords[] = {"BOX DRAWINGS", "SUIT",       "CIRCLE", "TRIANGLE",
                                                "PI",           "POUND SIGN", "ARROW"};
      bool plain = false;
      for (const char* word : kPlainWords) plain = plain || name.find(word) != std::string::npos;
      EXPECT_TRUE(plain) << name;
      continue;
    }
    ASSERT_TRUE(picture.has_value()) << "no picture from the name " << name;
    const GlyphBitmap drawn = glyphs.forBitmap(bitmapOf(glyph->screenCode));
    EXPECT_EQ(drawing(drawn), drawing(*picture))
        << name << " for screen code " << std::hex << int{glyph->screenCode};
    ++pictured;
  }
  EXPECT_EQ(pictured, 34);
}

TEST(UnicodeGlyphs, EveryDrawnGraphicBesidesTheShiftedBlankHasOne) {
  const GlyphSet& glyphs = GlyphSet::builtIn();
  for (int screenCode = 0x40; screenCode < 0x80; ++screenCode) {
    if (!glyphs.drawn(screenCode)) continue;
    EXPECT_NE(unicodeGlyphOf(static_cast<unsigned>(screenCode)), nullptr) << std::hex << screenCode;
  }
  for (const int sign : {0x1C, 0x1E, 0x1F}) EXPECT_NE(unicodeGlyphOf(static_cast<unsigned>(sign)), nullptr);
}

}  // namespace lumvane
