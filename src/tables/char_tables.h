/// The renderings of every byte code of a VIC-20 program and which codes are keyword tokens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "truth.h"

constexpr int kCodeCount = 256;

/// The entries are views of the built-in data, which lives as long as the program.
struct CharTables {
  // Not defaulted: every entry is written by loadCharTables, so nothing is zeroed first.
  CharTables() noexcept {}

  std::array<std::string_view, kCodeCount> textOutside;
  std::array<std::string_view, kCodeCount> textInside;
  std::array<std::string_view, kCodeCount> graphicsOutside;
  std::array<std::string_view, kCodeCount> graphicsInside;
  std::array<std::int16_t, kCodeCount> keywordFlag;

  /// At least this many bytes can be read from the start of any entry, whatever its length.
  static constexpr std::size_t kEntryPadding = 32;
  /// No entry of the two text tables is longer than this.
  static constexpr std::size_t kLongestTextEntry = 16;
};

/// Fills every entry of `tables` from the built-in data.
void loadCharTables(CharTables& tables);

/// The text rendering of `code`: the inside entry while `inQuote` is set.
inline std::string_view textEntry(const CharTables& tables, std::uint8_t code, Truth inQuote) {
  return inQuote != 0 ? tables.textInside[code] : tables.textOutside[code];
}

/// The HTML rendering of `code`; `htmlGraphics` is 0 (text tables) or 1 (graphics tables).
inline std::string_view htmlEntry(const CharTables& tables, std::uint8_t code, int htmlGraphics,
                                    Truth inQuote) {
  if (htmlGraphics == 0) return textEntry(tables, code, inQuote);
  return inQuote != 0 ? tables.graphicsInside[code] : tables.graphicsOutside[code];
}

inline bool isKeyword(const CharTables& tables, std::uint8_t code) {
  return tables.keywordFlag[code] != 0;
}
