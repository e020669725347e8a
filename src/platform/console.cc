#include "platform/console.h"

void Console::writePieces(const ColoredPiece* const* pieces, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const ColoredPiece& piece = *pieces[i];
    setColor(piece.color);
    write(std::string_view(piece.text, piece.size));
  }
}
