/// One place on screen in a typed line: a character with the marks that combine with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

struct Glyph {
  std::size_t start = 0;  ///< its first byte in the line
  std::size_t size = 0;   ///< its bytes in the line
  std::string shown;      ///< what the terminal is sent for it
  int cells = 1;          ///< 1, or 2 for a wide character
};

/// `line` cut into glyphs, in order, covering every byte. A mark that takes no cell joins the
/// character before it; one with nothing before it stands on a blank of its own. A byte that is not
/// UTF-8 and a character that cannot be printed are each shown as one "?", never sent as they are.
std::vector<Glyph> glyphsOf(std::string_view line);

/// The character shown for a byte or character that cannot be shown as it is.
inline constexpr std::string_view kReplacementShown = "?";

}  // namespace lumvane
