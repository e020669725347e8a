/// The renderings of every byte code of a VIC-20 program and which codes are keyword tokens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumvane {

constexpr int kCodeCount = 256;

/// Fixed when the program is compiled; reached through charTables(). The entries are views of
/// built-in data that lives as long as the program.
struct CharTables {
  /// No text entry is longer than this, so room for a line is known from its length.
  static constexpr std::size_t kLongestTextEntry = 16;

  /// How the page shows a code with graphics chosen: as `text`, or, when `image` is not -1, as the
  /// bitmap of that number (named by two lower-case hexadecimal digits), `text` being its mnemonic.
  struct GraphicsEntry {
    std::string_view text;
    std::int16_t image = -1;
  };

  /// The text rendering of `code`, outside or inside quotes. The quote itself has no entry: the
  /// listings write it as itself.
  constexpr std::string_view textEntry(std::uint8_t code, bool inQuote) const {
    return std::string_view(text[inQuote][code].data(), textSize[inQuote][code]);
  }
  /// The same entry at the start of a slot of kLongestTextEntry bytes, blank-padded, so that a whole
  /// slot can be copied at once.
  constexpr const char* textSlot(std::uint8_t code, bool inQuote) const { return text[inQuote][code].data(); }

  /// The page's rendering of `code`: the text entry, or with `graphics` the graphics entry.
  constexpr GraphicsEntry htmlEntry(std::uint8_t code, bool graphics, bool inQuote) const {
    return graphics ? this->graphics[inQuote][code] : GraphicsEntry{textEntry(code, inQuote), -1};
  }

  constexpr bool isKeyword(std::uint8_t code) const { return keyword[code]; }

  // Indexed by whether the code stands inside quotes, then by the code.
  std::array<std::array<std::array<char, kLongestTextEntry>, kCodeCount>, 2> text{};
  std::array<std::array<std::uint8_t, kCodeCount>, 2> textSize{};
  std::array<std::array<GraphicsEntry, kCodeCount>, 2> graphics{};
  std::array<bool, kCodeCount> keyword{};
};

/// The one set of tables.
const CharTables& charTables();

}  // namespace lumvane
