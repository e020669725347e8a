#include "output/console_listing.h"

#include <cstdint>

#include "tables/char_tables.h"

namespace {

constexpr char kQuote[] = "\"";

ColoredPiece pieceOf(std::string_view text, int color) {
  return ColoredPiece{text.data(), static_cast<std::uint32_t>(text.size()), color};
}

}  // namespace

void ConsoleListing::writeLoadAddress(std::string_view loadAddressLine) {
  screen_.write(loadAddressLine);
  screen_.endLine();
}

void ConsoleListing::writeLine(const ProgramLine& line) {
  const CharTables& tables = charTables();
  pieces_.clear();
  pieces_.push_back(pieceOf(line.numberText, kPcBlue));
  for (const LineRun& run : line) {
    switch (run.kind) {
      case LineRun::kOutside:
        for (const char byte : run.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          pieces_.push_back(pieceOf(tables.textEntry(code, false), tables.isKeyword(code) ? kPcRed : kPcBrightWhite));
        }
        break;
      case LineRun::kInside:
        for (const char byte : run.bytes) pieces_.push_back(pieceOf(tables.textEntry(static_cast<std::uint8_t>(byte), true), kPcGreen));
        break;
      case LineRun::kOpeningQuote:
      case LineRun::kClosingQuote:
        pieces_.push_back(pieceOf(kQuote, kPcGreen));
        break;
    }
  }
  screen_.writePieces(pieces_.data(), pieces_.size());
  if (!line.ended) return;
  screen_.setColor(kPcBrightWhite);
  screen_.endLine();
}
