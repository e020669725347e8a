#include "decode/console_listing.h"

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
  // Held in locals: the console's calls could change anything reached through `this`.
  Console& console = console_;
  const Piece* const pieces = pieces_.data();
  int color = appliedColor_;
  // The quote state follows from the bytes alone: each quote switches between the two halves.
  std::size_t side = 0;
  for (const char byte : body) {
    const auto code = static_cast<std::uint8_t>(byte);
    const Piece& piece = pieces[side + code];
    if (piece.color != color) {
      color = piece.color;
      console.setColor(color);
    }
    console.write(std::string_view(piece.text, piece.size));
    side ^= code == kQuoteCode ? kInside : 0;
  }
  appliedColor_ = color;
  return side != 0;
}
