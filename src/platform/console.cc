/*
 * Shows a run of codes by table lookup, built on the virtual setColor and write.
 */
#include "platform/console.h"

#include <cstdint>

void Console::writeCodes(std::string_view codes, const ColoredPiece* pieces) {
  for (const char code : codes) {
    // Where char is signed, a code of 0x80 or above would otherwise index before the table.
    const ColoredPiece& piece = pieces[static_cast<std::uint8_t>(code)];
    setColor(piece.color);
    write(std::string_view(piece.text, piece.size));
  }
}
