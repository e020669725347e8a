/// Turns a glyph into the bytes of a two-colour BMP file, dark dots on a light background.
#pragma once

#include <string>

#include "tools/glyph_set.h"

namespace lumvane {

/// Every byte of the file: the headers, a two-entry palette (0 light, 1 dark) and the rows, bottom up.
std::string bmpFile(const GlyphBitmap& glyph);

}  // namespace lumvane
