#include "output/console_listing.h"

#include <cstdint>

#include "tables/char_tables.h"

namespace lumvane {

void ConsoleListing::writeLoadAddress(std::string_view loadAddressLine) {
  screen_.write(loadAddressLine);
  screen_.endLine();
}

void ConsoleListing::writeLine(const ProgramLine& line) {
  if (!style_.ordinary()) {
    writeStyled(line);
  } else if (!screen_.showsPieces()) {
    // A plain stream takes the text as it is; where the pieces end does not matter to it.
    screen_.write(line.text);
  } else {
    writePieces(line);
  }
  if (!line.ended) return;
  screen_.setColor(kPcBrightWhite);
  screen_.endLine();
}

void ConsoleListing::writePieces(const ProgramLine& line) {
  const CharTables& tables = charTables();
  // A piece for the number and one for each byte; grown only.
  if (ends_.size() < 1 + line.byteCount) ends_.resize(1 + line.byteCount);
  PieceEnd* end = ends_.data();
  auto at = static_cast<std::uint32_t>(line.numberText.size());
  *end++ = PieceEnd{at, kPcBlue};
  for (const LineRun& run : line) {
    switch (run.kind) {
      case LineRun::kOutside:
        for (const char byte : run.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          at += static_cast<std::uint32_t>(tables.textEntry(code, false).size());
          *end++ = PieceEnd{at, tables.isKeyword(code) ? kPcRed : kPcBrightWhite};
        }
        break;
      case LineRun::kInside:
        for (const char byte : run.bytes) {
          at += static_cast<std::uint32_t>(tables.textEntry(static_cast<std::uint8_t>(byte), true).size());
          *end++ = PieceEnd{at, kPcGreen};
        }
        break;
      case LineRun::kOpeningQuote:
      case LineRun::kClosingQuote:
        at += 1;
        *end++ = PieceEnd{at, kPcGreen};
        break;
    }
  }
  screen_.writePieces(line.text, ends_.data(), static_cast<std::size_t>(end - ends_.data()));
}

}  // namespace lumvane

namespace lumvane {

void ConsoleListing::writeStyled(const ProgramLine& line) {
  const CharTables& tables = charTables();
  const std::string_view text = styled_.write(line, style_);
  if (!screen_.showsPieces()) {
    screen_.write(text);
    return;
  }
  // The pieces end where the styled text of the number and of each byte ends; the colours are the
  // ordinary listing's.
  const std::vector<std::uint32_t>& byteEnds = styled_.ends();
  if (ends_.size() < byteEnds.size()) ends_.resize(byteEnds.size());
  PieceEnd* end = ends_.data();
  const std::uint32_t* at = byteEnds.data();
  *end++ = PieceEnd{*at++, kPcBlue};
  for (const LineRun& run : line) {
    for (const char byte : run.bytes) {
      const bool keyword = run.kind == LineRun::kOutside && tables.isKeyword(static_cast<std::uint8_t>(byte));
      const int color = run.kind == LineRun::kOutside ? (keyword ? kPcRed : kPcBrightWhite) : kPcGreen;
      *end++ = PieceEnd{*at++, color};
    }
  }
  screen_.writePieces(text, ends_.data(), static_cast<std::size_t>(end - ends_.data()));
}

}  // namespace lumvane
