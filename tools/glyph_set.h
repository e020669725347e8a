/// The 8x8 dot pictures of every bitmap that a graphics page names, made from the drawings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumvane {

constexpr int kGlyphSize = 8;

/// Eight rows of eight dots, top row first; bit 7 of a row is its leftmost dot, a set bit a dark one.
struct GlyphBitmap {
  std::array<std::uint8_t, kGlyphSize> rows{};

  bool dark(int row, int column) const { return (rows[row] >> (kGlyphSize - 1 - column) & 1) != 0; }
  bool operator==(const GlyphBitmap& other) const { return rows == other.rows; }
  bool operator!=(const GlyphBitmap& other) const { return !(*this == other); }
};

/// Every dot of `glyph` the other way round: how the machine shows a reversed character.
GlyphBitmap inverted(const GlyphBitmap& glyph);

class GlyphSet {
 public:
  /// Reads drawings laid out as glyphDrawings() describes; throws std::invalid_argument naming the
  /// line of the first mistake.
  explicit GlyphSet(std::string_view drawings);

  /// The set made from the built-in drawings.
  static const GlyphSet& builtIn();

  /// True when screen code `code` (0 to 127) has a drawing.
  bool drawn(int code) const;
  int drawnCount() const;

  /// The picture in bitmap `name`: a screen code with bit 7 for reversed, except that the three
  /// names 0x2c, 0x2e and 0x2f are the plain pound sign, up arrow and left arrow.
  /// Throws std::out_of_range when the character it shows has no drawing.
  GlyphBitmap forBitmap(int name) const;

 private:
  std::array<GlyphBitmap, 128> glyphs_{};
  std::array<bool, 128> drawn_{};
};

/// The name of every bitmap that a graphics page can hold, ascending, as the character tables give them.
std::vector<int> bitmapNames();

}  // namespace lumvane
