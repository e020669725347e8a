/// Every code's entry as the HTML page writes it: the text entry escaped, or with graphics its image tag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tables/char_tables.h"

namespace lumvane {

/// The character reference that stands for `c` in page text: for "&", "<", ">" and '"'; empty for every
/// other byte, which the page writes as it is.
constexpr std::string_view entityOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return std::string_view();
  }
}

/// Fixed when the program is compiled; reached through pageEntries().
struct PageEntries {
  /// No page entry is longer than this, so a whole slot can be copied at once.
  static constexpr std::size_t kSlotWidth = 32;
  /// What every image entry begins with; an image path goes right after it.
  static constexpr std::string_view kImageStart = "<IMG SRC=";

  /// The entries of one choice of tables, indexed by entryIndex().
  struct Set {
    /// Each entry at the start of its slot, blank-padded.
    std::array<std::array<char, kSlotWidth>, 2 * kCodeCount> slot{};
    std::array<std::uint8_t, 2 * kCodeCount> size{};
    /// True where the entry is an image tag.
    std::array<bool, 2 * kCodeCount> image{};

    constexpr std::string_view entry(std::size_t index) const {
      return std::string_view(slot[index].data(), size[index]);
    }
  };

  /// Outside quotes the first 256 entries, inside them the rest.
  static constexpr std::size_t entryIndex(std::uint8_t code, bool inQuote) {
    return (inQuote ? kCodeCount : 0) + code;
  }

  /// The entries made from the text tables, or with `graphics` from the graphics tables.
  constexpr const Set& set(bool graphics) const { return sets[graphics]; }

  std::array<Set, 2> sets{};
};

/// The one set of page entries.
const PageEntries& pageEntries();

}  // namespace lumvane
