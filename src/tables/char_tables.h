/// The renderings of every byte code of a VIC-20 program and which codes are keyword tokens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "truth.h"

constexpr int kCodeCount = 256;

struct CharTables {
  std::array<std::string, kCodeCount> textOutside;
  std::array<std::string, kCodeCount> textInside;
  std::array<std::string, kCodeCount> graphicsOutside;
  std::array<std::string, kCodeCount> graphicsInside;
  std::array<std::int16_t, kCodeCount> keywordFlag{};
};

/// Fills every entry of `tables` from the built-in data.
void loadCharTables(CharTables& tables);

/// The text rendering of `code`: the inside entry while `inQuote` is set.
inline const std::string& textEntry(const CharTables& tables, std::uint8_t code, Truth inQuote) {
  return inQuote != 0 ? tables.textInside[code] : tables.textOutside[code];
}

/// The HTML rendering of `code`; `htmlGraphics` is 0 (text tables) or 1 (graphics tables).
inline const std::string& htmlEntry(const CharTables& tables, std::uint8_t code, int htmlGraphics,
                                    Truth inQuote) {
  if (htmlGraphics == 0) return textEntry(tables, code, inQuote);
  return inQuote != 0 ? tables.graphicsInside[code] : tables.graphicsOutside[code];
}

inline bool isKeyword(const CharTables& tables, std::uint8_t code) {
  return tables.keywordFlag[code] != 0;
}
