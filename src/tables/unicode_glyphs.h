/// The Unicode characters that show the VIC-20's graphics characters, with Unicode's names for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace lumvane {

/// One graphics character of the upper-case and graphics set.
struct UnicodeGlyph {
  /// The character's screen code: 0x1C pound sign, 0x1E up arrow, 0x1F left arrow, 0x40-0x7F the
  /// shifted and Commodore-key graphics (the page's bitmap of the same number shows it).
  std::uint8_t screenCode;
  char32_t codePoint;
  /// Unicode's name of the character, as UnicodeData.txt gives it.
  std::string_view name;
};

/// Every entry, by ascending screen code; screen codes without one (0x60, the shifted blank) have
/// no character that shows them.
// The box lines, the arcs and the diagonals are box drawing; the lines off the middle, the edge
// lines, the fractional blocks and the half checker boards are block elements and Symbols for
// Legacy Computing, whose names say which eighths of the cell are dark.
inline constexpr UnicodeGlyph kUnicodeGlyphs[] = {
    {0x1C, 0x00A3, "POUND SIGN"},
    {0x1E, 0x2191, "UPWARDS ARROW"},
    {0x1F, 0x2190, "LEFTWARDS ARROW"},
    {0x40, 0x2500, "BOX DRAWINGS LIGHT HORIZONTAL"},
    {0x41, 0x2660, "BLACK SPADE SUIT"},
    {0x42, 0x2502, "BOX DRAWINGS LIGHT VERTICAL"},
    {0x43, 0x2500, "BOX DRAWINGS LIGHT HORIZONTAL"},
    {0x44, 0x1FB77, "HORIZONTAL ONE EIGHTH BLOCK-3"},
    {0x45, 0x1FB76, "HORIZONTAL ONE EIGHTH BLOCK-2"},
    {0x46, 0x1FB79, "HORIZONTAL ONE EIGHTH BLOCK-5"},
    {0x47, 0x1FB71, "VERTICAL ONE EIGHTH BLOCK-3"},
    {0x48, 0x1FB73, "VERTICAL ONE EIGHTH BLOCK-5"},
    {0x49, 0x256E, "BOX DRAWINGS LIGHT ARC DOWN AND LEFT"},
    {0x4A, 0x2570, "BOX DRAWINGS LIGHT ARC UP AND RIGHT"},
    {0x4B, 0x256F, "BOX DRAWINGS LIGHT ARC UP AND LEFT"},
    {0x4C, 0x1FB7C, "LEFT AND LOWER ONE EIGHTH BLOCK"},
    {0x4D, 0x2572, "BOX DRAWINGS LIGHT DIAGONAL UPPER LEFT TO LOWER RIGHT"},
    {0x4E, 0x2571, "BOX DRAWINGS LIGHT DIAGONAL UPPER RIGHT TO LOWER LEFT"},
    {0x4F, 0x1FB7D, "LEFT AND UPPER ONE EIGHTH BLOCK"},
    {0x50, 0x1FB7E, "RIGHT AND UPPER ONE EIGHTH BLOCK"},
    {0x51, 0x25CF, "BLACK CIRCLE"},
    {0x52, 0x1FB7A, "HORIZONTAL ONE EIGHTH BLOCK-6"},
    {0x53, 0x2665, "BLACK HEART SUIT"},
    {0x54, 0x1FB70, "VERTICAL ONE EIGHTH BLOCK-2"},
    {0x55, 0x256D, "BOX DRAWINGS LIGHT ARC DOWN AND RIGHT"},
    {0x56, 0x2573, "BOX DRAWINGS LIGHT DIAGONAL CROSS"},
    {0x57, 0x25CB, "WHITE CIRCLE"},
    {0x58, 0x2663, "BLACK CLUB SUIT"},
    {0x59, 0x1FB74, "VERTICAL ONE EIGHTH BLOCK-6"},
    {0x5A, 0x2666, "BLACK DIAMOND SUIT"},
    {0x5B, 0x253C, "BOX DRAWINGS LIGHT VERTICAL AND HORIZONTAL"},
    {0x5C, 0x1FB8C, "LEFT HALF MEDIUM SHADE"},
    {0x5D, 0x2502, "BOX DRAWINGS LIGHT VERTICAL"},
    {0x5E, 0x03C0, "GREEK SMALL LETTER PI"},
    {0x5F, 0x25E5, "BLACK UPPER RIGHT TRIANGLE"},
    {0x61, 0x258C, "LEFT HALF BLOCK"},
    {0x62, 0x2584, "LOWER HALF BLOCK"},
    {0x63, 0x2594, "UPPER ONE EIGHTH BLOCK"},
    {0x64, 0x2581, "LOWER ONE EIGHTH BLOCK"},
    {0x65, 0x258F, "LEFT ONE EIGHTH BLOCK"},
    {0x66, 0x2592, "MEDIUM SHADE"},
    {0x67, 0x2595, "RIGHT ONE EIGHTH BLOCK"},
    {0x68, 0x1FB8F, "LOWER HALF MEDIUM SHADE"},
    {0x69, 0x25E4, "BLACK UPPER LEFT TRIANGLE"},
    {0x6A, 0x1FB87, "RIGHT ONE QUARTER BLOCK"},
    {0x6B, 0x251C, "BOX DRAWINGS LIGHT VERTICAL AND RIGHT"},
    {0x6C, 0x2597, "QUADRANT LOWER RIGHT"},
    {0x6D, 0x2514, "BOX DRAWINGS LIGHT UP AND RIGHT"},
    {0x6E, 0x2510, "BOX DRAWINGS LIGHT DOWN AND LEFT"},
    {0x6F, 0x2582, "LOWER ONE QUARTER BLOCK"},
    {0x70, 0x250C, "BOX DRAWINGS LIGHT DOWN AND RIGHT"},
    {0x71, 0x2534, "BOX DRAWINGS LIGHT UP AND HORIZONTAL"},
    {0x72, 0x252C, "BOX DRAWINGS LIGHT DOWN AND HORIZONTAL"},
    {0x73, 0x2524, "BOX DRAWINGS LIGHT VERTICAL AND LEFT"},
    {0x74, 0x258E, "LEFT ONE QUARTER BLOCK"},
    {0x75, 0x258D, "LEFT THREE EIGHTHS BLOCK"},
    {0x76, 0x1FB88, "RIGHT THREE EIGHTHS BLOCK"},
    {0x77, 0x1FB82, "UPPER ONE QUARTER BLOCK"},
    {0x78, 0x1FB83, "UPPER THREE EIGHTHS BLOCK"},
    {0x79, 0x2583, "LOWER THREE EIGHTHS BLOCK"},
    {0x7A, 0x1FB7F, "RIGHT AND LOWER ONE EIGHTH BLOCK"},
    {0x7B, 0x2596, "QUADRANT LOWER LEFT"},
    {0x7C, 0x259D, "QUADRANT UPPER RIGHT"},
    {0x7D, 0x2518, "BOX DRAWINGS LIGHT UP AND LEFT"},
    {0x7E, 0x2598, "QUADRANT UPPER LEFT"},
    {0x7F, 0x259A, "QUADRANT UPPER LEFT AND LOWER RIGHT"},
};

inline constexpr std::size_t kUnicodeGlyphCount = std::size(kUnicodeGlyphs);

constexpr const UnicodeGlyph* unicodeGlyphsBegin() { return kUnicodeGlyphs; }
constexpr const UnicodeGlyph* unicodeGlyphsEnd() { return kUnicodeGlyphs + kUnicodeGlyphCount; }

/// The character that shows `screenCode`, or 0 for none.
constexpr char32_t unicodeCodePointOf(unsigned screenCode) {
  for (const UnicodeGlyph& glyph : kUnicodeGlyphs) {
    if (glyph.screenCode == screenCode) return glyph.codePoint;
  }
  return 0;
}

/// The entry for `screenCode`, or nullptr.
constexpr const UnicodeGlyph* unicodeGlyphOf(unsigned screenCode) {
  for (const UnicodeGlyph& glyph : kUnicodeGlyphs) {
    if (glyph.screenCode == screenCode) return &glyph;
  }
  return nullptr;
}

/// A character in UTF-8: at most four bytes.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return std::string_view(bytes.data(), size); }
};

constexpr Utf8Bytes utf8Bytes(char32_t c) {
  Utf8Bytes out;
  if (c < 0x80) {
    out.bytes[0] = static_cast<char>(c);
    out.size = 1;
  } else if (c < 0x800) {
    out.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    out.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    out.size = 2;
  } else if (c < 0x10000) {
    out.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    out.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    out.size = 3;
  } else {
    out.bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    out.bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out.bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out.bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    out.size = 4;
  }
  return out;
}

constexpr bool unicodeGlyphsAscend() {
  for (std::size_t i = 1; i < kUnicodeGlyphCount; ++i) {
    if (kUnicodeGlyphs[i - 1].screenCode >= kUnicodeGlyphs[i].screenCode) return false;
  }
  return true;
}
static_assert(unicodeGlyphsAscend(), "one entry per screen code, in order");

}  // namespace lumvane
