#include "output/console_listing.h"

#include <cstdint>

#include "tables/char_tables.h"

namespace lumvane {

namespace {

// The colour of a byte outside quotes, by whether it is a keyword.
constexpr int kOutsideColors[2] = {kPcBrightWhite, kPcRed};

bool isVisible(std::string_view entry) {
  return !entry.empty() && (entry[0] != ' ' || entry.find_first_not_of(' ') != std::string_view::npos);
}

// A program line as the screen takes it: the number blue, keywords red, quotes and what they hold
// green, the rest bright white; the number and each byte's text a piece.
class ListingLine final : public ScreenLine {
 public:
  explicit ListingLine(const ProgramLine& line) : line_(line) {}

  std::string_view text() const override { return line_.text; }
  void piecesOf(LinePieces& into) const override;

 private:
  const ProgramLine& line_;
};

void ListingLine::piecesOf(LinePieces& into) const {
  const CharTables& tables = charTables();
  // A piece for the number and one for each byte, and so at most as many runs.
  into.start(1 + line_.byteCount);
  ColorRun* run = into.runRoom();
  std::uint32_t* end = into.pieceRoom();
  auto at = static_cast<std::uint32_t>(line_.numberText.size());
  *end++ = at;
  int color = kPcBlue;
  for (const LineRun& part : line_) {
    switch (part.kind) {
      case LineRun::kOutside: {
        // A byte is red or white by whether it is a keyword. The keyword flag that the run's colour
        // stands for: 1 red, 0 white, 2 another colour.
        int keywordFlag = color == kPcRed ? 1 : color == kPcBrightWhite ? 0 : 2;
        for (const char byte : part.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          const std::string_view entry = tables.textEntry(code, false);
          const int keyword = tables.isKeyword(code) ? 1 : 0;
          // A new run begins where visible text wants the other colour; a blank stays in the run before it.
          if (keyword != keywordFlag && isVisible(entry)) {
            *run++ = ColorRun{at, color};
            color = kOutsideColors[keyword];
            keywordFlag = keyword;
          }
          at += static_cast<std::uint32_t>(entry.size());
          *end++ = at;
        }
        break;
      }
      case LineRun::kInside:
        for (const char byte : part.bytes) {
          at += static_cast<std::uint32_t>(tables.textEntry(static_cast<std::uint8_t>(byte), true).size());
          *end++ = at;
        }
        break;
      case LineRun::kOpeningQuote:
        if (color != kPcGreen) {
          *run++ = ColorRun{at, color};
          color = kPcGreen;
        }
        *end++ = ++at;
        break;
      case LineRun::kClosingQuote:
        *end++ = ++at;
        break;
    }
  }
  *run++ = ColorRun{at, color};
  into.finish(run, end);
}

}  // namespace

void ConsoleListing::writeLoadAddress(std::string_view loadAddressLine) {
  screen_.write(loadAddressLine);
  screen_.endLine();
}

void ConsoleListing::writeLine(const ProgramLine& line) {
  screen_.writeLine(ListingLine(line));
  if (!line.ended) return;
  screen_.setColor(kPcBrightWhite);
  screen_.endLine();
}

}  // namespace lumvane
