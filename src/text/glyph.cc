/*
 * Cuts a line into glyphs by decoding one character at a time; its width decides whether it joins
 * the glyph before it, starts a new one or is replaced by "?".
 */
#include "text/glyph.h"

#include "text/char_width.h"
#include "text/utf8_char.h"

namespace lumvane {

std::vector<Glyph> glyphsOf(std::string_view line) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(line.size());
  for (std::size_t at = 0; at < line.size();) {
    const std::string_view rest = line.substr(at);
    const Utf8Char character = decodeUtf8(rest);
    const std::string_view bytes = rest.substr(0, character.size);
    const int width = character.valid ? charWidth(character.codePoint) : kUnprintable;
    if (width == 0 && !glyphs.empty()) {
      glyphs.back().size += bytes.size();
      glyphs.back().shown += bytes;
    } else if (width == 0) {
      // The added blank is only shown; the size still counts the line's own bytes, so that the
      // glyphs cover the line exactly.
      glyphs.push_back(Glyph{at, bytes.size(), " " + std::string(bytes), 1});
    } else if (width == kUnprintable) {
      glyphs.push_back(Glyph{at, bytes.size(), std::string(kReplacementShown), 1});
    } else {
      glyphs.push_back(Glyph{at, bytes.size(), std::string(bytes), width});
    }
    // A byte that does not decode has to move the position on as well, or the loop would not end.
    at += bytes.size();
  }
  return glyphs;
}

}  // namespace lumvane
