/// Reads back a two-colour BMP file as rows of dots, checking every header field on the way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// The picture, top row first, `#` for a dot in a dark palette colour and `.` for a light one; or
/// what is wrong with the file.
struct DecodedBmp {
  std::vector<std::string> rows;
  std::string problem;  ///< empty when the file is a good two-colour bitmap
};

inline DecodedBmp decodeBmp(std::string_view file) {
  DecodedBmp result;
  auto u8 = [&file](std::size_t at) -> std::uint32_t {
    return at < file.size() ? static_cast<unsigned char>(file[at]) : 0;
  };
  auto u16 = [&u8](std::size_t at) { return u8(at) | u8(at + 1) << 8; };
  auto u32 = [&u16](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  auto fail = [&result](const std::string& problem) {
    result.problem = problem;
    result.rows.clear();
    return result;
  };

  if (file.size() < 54 || file.substr(0, 2) != "BM") return fail("no BMP file header");
  if (u32(2) != file.size()) return fail("the header gives a size of " + std::to_string(u32(2)) + " bytes");
  if (u32(14) != 40) return fail("not a BITMAPINFOHEADER");
  const std::int32_t width = static_cast<std::int32_t>(u32(18));
  const std::int32_t height = static_cast<std::int32_t>(u32(22));
  if (width <= 0 || height == 0 || width > 64 || height > 64 || height < -64) return fail("an odd size");
  if (u16(26) != 1 || u16(28) != 1) return fail("not one plane of one bit per dot");
  if (u32(30) != 0) return fail("compressed");
  const std::uint32_t colours = u32(46) == 0 ? 2 : u32(46);
  if (colours != 2) return fail("a palette of " + std::to_string(colours) + " colours");
  constexpr std::size_t palette = 14 + 40;
  auto brightness = [&u8](int index) {
    const std::size_t at = palette + 4 * static_cast<std::size_t>(index);
    return u8(at) + u8(at + 1) + u8(at + 2);
  };
  const bool darkFirst = brightness(0) < brightness(1);

  const std::size_t rowSize = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
  const std::size_t pixels = u32(10);
  if (pixels < palette + 8 || pixels + rowSize * rows > file.size())
    return fail("the rows lie outside the file");
  for (std::size_t row = 0; row < rows; ++row) {
    // A positive height stores the bottom row first.
    const std::size_t stored = height > 0 ? rows - 1 - row : row;
    std::string dots;
    for (std::size_t column = 0; column < static_cast<std::size_t>(width); ++column) {
      const bool bit = (u8(pixels + stored * rowSize + column / 8) >> (7 - column % 8) & 1) != 0;
      dots += bit != darkFirst ? '#' : '.';
    }
    result.rows.push_back(dots);
  }
  return result;
}

}  // namespace lumvane
