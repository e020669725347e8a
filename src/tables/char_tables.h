/// The renderings of every byte code of a VIC-20 program and which codes are keyword tokens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "truth.h"

constexpr int kCodeCount = 256;

/// The entries are views: text entries into the built-in data, image entries into `storage`, which
/// is why a table set is not copied.
struct CharTables {
  // Not defaulted: every entry is written by loadCharTables, so the storage is not zeroed first.
  CharTables() noexcept {}
  CharTables(const CharTables&) = delete;
  CharTables& operator=(const CharTables&) = delete;

  std::array<std::string_view, kCodeCount> textOutside;
  std::array<std::string_view, kCodeCount> textInside;
  std::array<std::string_view, kCodeCount> graphicsOutside;
  std::array<std::string_view, kCodeCount> graphicsInside;
  std::array<std::int16_t, kCodeCount> keywordFlag{};

  /// Room for every image entry of both graphics tables, none longer than 32 characters.
  static constexpr std::size_t kStorageSize = 2 * kCodeCount * 32;
  std::array<char, kStorageSize> storage;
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
