/*
 * Turns UTF-8 into UTF-16 one character at a time; the first malformed one discards the whole
 * result, so a caller never gets part of a text.
 */
#include "text/utf16_text.h"

#include "text/utf8_char.h"

namespace lumvane {

void appendUtf16(char32_t codePoint, std::u16string& out) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
    return;
  }
  // For U+1F600 this is 0xF600: its upper bits, 0x3D, give the unit D83D and its low ten bits,
  // 0x200, give DE00.
  const char32_t above = codePoint - 0x10000;
  out += static_cast<char16_t>(0xD800 + (above >> 10));
  out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Each pass takes one character.
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char character = decodeUtf8(text.substr(at));
    if (!character.valid) return std::nullopt;
    appendUtf16(character.codePoint, out);
    at += character.size;
  }
  return out;
}

}  // namespace lumvane
