#include "decode/console_listing.h"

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
  // The console takes each quote run in one call with the half of the table that renders it, and
  // applies the colours itself; colour 15 after a quoted run need not reach it.
  const Piece* lastPiece = nullptr;
  const bool endsInQuote = forEachQuoteRun(body, false, [this, &lastPiece](const char* first, const char* last, bool inQuote) {
    const Piece* const half = pieces_.data() + (inQuote ? kInside : 0);
    console_.writeCodes(std::string_view(first, static_cast<std::size_t>(last - first)), half);
    lastPiece = &half[static_cast<std::uint8_t>(last[-1])];
  });
  if (lastPiece != nullptr) appliedColor_ = lastPiece->color;
  return endsInQuote;
}
