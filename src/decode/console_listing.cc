#include "decode/console_listing.h"

#include <algorithm>

#include "decode/quote_runs.h"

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
  std::size_t filled = 0;
  const auto send = [this, &batch, &filled] {
    console_.writePieces(batch, filled);
    appliedColor_ = batch[filled - 1]->color;
    filled = 0;
  };
  const Piece* const pieces = pieces_.data();
  const bool endsInQuote = forEachQuoteRun(body, false, [&](const char* first, const char* last, bool inQuote) {
    const Piece* const half = pieces + (inQuote ? kInside : 0);
    while (first != last) {
      const std::size_t count = std::min(static_cast<std::size_t>(last - first), kBatch - filled);
      for (std::size_t i = 0; i < count; ++i) batch[filled + i] = &half[static_cast<std::uint8_t>(first[i])];
      filled += count;
      first += count;
      if (filled == kBatch) send();
    }
  });
  if (filled != 0) send();
  return endsInQuote;
}
