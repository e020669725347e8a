/// The name of the file that holds each bitmap that a graphics page shows.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "tables/hex_digits.h"

namespace lumvane {

inline constexpr std::size_t kBitmapFileNameSize = 6;

// Every name, one after the other, so that a name is a view that lives as long as the program.
inline constexpr std::array<char, 256 * kBitmapFileNameSize> kBitmapFileNames = [] {
  std::array<char, 256 * kBitmapFileNameSize> names{};
  for (unsigned image = 0; image < 256; ++image) {
    const char name[kBitmapFileNameSize] = {
        lowerHexDigit(image >> 4), lowerHexDigit(image), '.', 'b', 'm', 'p'};
    for (std::size_t i = 0; i < kBitmapFileNameSize; ++i) names[image * kBitmapFileNameSize + i] = name[i];
  }
  return names;
}();

/// The file of bitmap `image` (0 to 255): two lower-case hexadecimal digits and ".bmp", as "d3.bmp".
constexpr std::string_view bitmapFileName(unsigned image) {
  return std::string_view(kBitmapFileNames.data() + (image & 0xFF) * kBitmapFileNameSize,
                          kBitmapFileNameSize);
}

}  // namespace lumvane
