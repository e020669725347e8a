#include "tools/bmp_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/bmp_reader.h"

namespace lumvane {

namespace {

// No two rows alike and no row a mirror of another, so a flip or a shift shows.
GlyphBitmap lopsided() {
  GlyphBitmap glyph;
  glyph.rows = {0x80, 0xC0, 0x01, 0x03, 0xF0, 0x0F, 0xAA, 0x00};
  return glyph;
}

std::vector<std::string> dotsOf(const GlyphBitmap& glyph) {
  std::vector<std::string> rows;
  for (int row = 0; row < kGlyphSize; ++row) {
    std::string dots;
    for (int column = 0; column < kGlyphSize; ++column) dots += glyph.dark(row, column) ? '#' : '.';
    rows.push_back(dots);
  }
  return rows;
}

TEST(BmpWriter, FileDecodesToTheGlyphTopRowFirst) {
  for (const GlyphBitmap& glyph : {lopsided(), inverted(lopsided()), GlyphBitmap{}}) {
    const DecodedBmp decoded = decodeBmp(bmpFile(glyph));
    EXPECT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.rows, dotsOf(glyph));
  }
  EXPECT_EQ(dotsOf(lopsided())[0], "#.......");
  EXPECT_EQ(dotsOf(lopsided())[2], ".......#");
}

TEST(BmpWriter, HeadersAreThoseThatEveryDecoderReads) {
  const std::string file = bmpFile(lopsided());
  auto byte = [&file](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(file.at(at)));
  };
  auto u32 = [&byte](std::size_t at) {
    return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
  };
  // File header, BITMAPINFOHEADER, two palette entries, eight rows padded to four bytes.
  ASSERT_EQ(file.size(), 14u + 40u + 8u + 8u * 4u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), file.size());
  EXPECT_EQ(u32(6), 0u);
  EXPECT_EQ(u32(10), 62u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 8u);
  EXPECT_EQ(u32(22), 8u);
  EXPECT_EQ(byte(26) | byte(27) << 8, 1u);
  EXPECT_EQ(byte(28) | byte(29) << 8, 1u);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), 32u);
  EXPECT_EQ(u32(46), 2u);
  // Index 0, the background, is white; index 1, the dots, black.
  EXPECT_EQ(file.substr(54, 8), std::string("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8));
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(file.substr(62 + 4 * row + 1, 3), std::string(3, '\0')) << "padding of stored row " << row;
  }
}

}  // namespace

}  // namespace lumvane
