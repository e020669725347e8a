#include "tools/bmp_writer.h"

#include <cstdint>

namespace lumvane {

namespace {

// The page's background is white and its text black; the dots take the same two colours.
constexpr std::uint8_t kLight[3] = {0xff, 0xff, 0xff};
constexpr std::uint8_t kDark[3] = {0x00, 0x00, 0x00};

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER, which every decoder reads
constexpr std::uint32_t kPaletteSize = 2 * 4;
// One bit per dot; each row is padded to a whole number of 32-bit words.
constexpr std::uint32_t kRowSize = (kGlyphSize + 31) / 32 * 4;
constexpr std::uint32_t kPixelsOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
constexpr std::uint32_t kPixelsSize = kRowSize * kGlyphSize;
constexpr std::int32_t kDotsPerMetre = 2835;  // 72 dots per inch

void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

// Palette entries are blue, green, red and a reserved byte.
void putColour(std::string& out, const std::uint8_t (&rgb)[3]) {
  out += static_cast<char>(rgb[2]);
  out += static_cast<char>(rgb[1]);
  out += static_cast<char>(rgb[0]);
  out += '\0';
}

}  // namespace

std::string bmpFile(const GlyphBitmap& glyph) {
  std::string out;
  out.reserve(kPixelsOffset + kPixelsSize);
  out += "BM";
  put32(out, kPixelsOffset + kPixelsSize);
  put32(out, 0);  // two reserved words
  put32(out, kPixelsOffset);

  put32(out, kInfoHeaderSize);
  put32(out, kGlyphSize);  // width
  put32(out, kGlyphSize);  // height; positive, so the rows are stored bottom up
  put16(out, 1);           // planes
  put16(out, 1);           // bits per dot
  put32(out, 0);           // no compression
  put32(out, kPixelsSize);
  put32(out, static_cast<std::uint32_t>(kDotsPerMetre));
  put32(out, static_cast<std::uint32_t>(kDotsPerMetre));
  put32(out, 2);  // colours in the palette
  put32(out, 2);  // colours that matter

  putColour(out, kLight);
  putColour(out, kDark);

  for (int row = kGlyphSize - 1; row >= 0; --row) {
    out += static_cast<char>(glyph.rows[row]);
    out.append(kRowSize - 1, '\0');
  }
  return out;
}

}  // namespace lumvane
