#include "decode/console_listing.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kQuoteCode = 34;
constexpr std::size_t kInside = kCodeCount;

}  // namespace

ConsoleListing::Piece ConsoleListing::pieceOf(std::string_view text, int color) {
  return Piece{text.data(), static_cast<std::uint32_t>(text.size()), color};
}

ConsoleListing::ConsoleListing(Console& console, const CharTables& tables) : console_(console) {
  for (int code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (byte == kQuoteCode) {
      pieces_[code] = pieces_[kInside + code] = pieceOf("\"", kPcGreen);
      continue;
    }
    pieces_[code] = pieceOf(textEntry(tables, byte, kFalse), isKeyword(tables, byte) ? kPcRed : kPcBrightWhite);
    pieces_[kInside + code] = pieceOf(textEntry(tables, byte, kTrue), kPcGreen);
  }
}

bool ConsoleListing::showBody(std::string_view body) {
  // The console takes a body's pieces in a few calls of up to this many, and applies their
  // colours itself; colour 15 after a quoted run need not reach it.
  constexpr std::size_t kBatch = 256;
  const Piece* batch[kBatch];
  const Piece* const pieces = pieces_.data();
  // The quote state follows from the bytes alone: each quote switches between the two halves.
  std::size_t side = 0;
  const char* from = body.data();
  const char* const end = from + body.size();
  while (from != end) {
    const std::size_t count = std::min(static_cast<std::size_t>(end - from), kBatch);
    for (std::size_t i = 0; i < count; ++i) {
      const auto code = static_cast<std::uint8_t>(from[i]);
      batch[i] = &pieces[side + code];
      side ^= code == kQuoteCode ? kInside : 0;
    }
    from += count;
    console_.writePieces(batch, count);
    appliedColor_ = batch[count - 1]->color;
  }
  return side != 0;
}
