/// The Unicode characters that show the VIC-20's graphics characters, with Unicode's names for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumvane {

/// One graphics character of the upper-case and graphics set.
struct UnicodeGlyph {
  /// The character's screen code: 0x1C pound sign, 0x1E up arrow, 0x1F left arrow, 0x40-0x7F the
  /// shifted and Commodore-key graphics (the page's bitmap of the same number shows it).
  std::uint8_t screenCode;
  char32_t codePoint;
  /// Unicode's name of the character, as UnicodeData.txt gives it.
  std::string_view name;
};

/// Every entry, by ascending screen code; screen codes without one (0x60, the shifted blank) have
/// no character that shows them.
const UnicodeGlyph* unicodeGlyphsBegin();
const UnicodeGlyph* unicodeGlyphsEnd();

/// The entry for `screenCode`, or nullptr.
const UnicodeGlyph* unicodeGlyphOf(unsigned screenCode);

/// `codePoint` in UTF-8, at most four bytes.
std::string_view utf8Of(const UnicodeGlyph& glyph);

}  // namespace lumvane
