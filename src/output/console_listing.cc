#include "output/console_listing.h"

#include <cstdint>

#include "tables/char_tables.h"

namespace lumvane {

namespace {

// The colour of each look of a byte's text, and of the line number, which is a look of its own. A
// blank looks the same in any colour, so it never starts a run.
constexpr int kNumberLook = 4;
constexpr int kLookColors[] = {0, kPcBrightWhite, kPcRed, kPcGreen, kPcBlue};
static_assert(CharTables::kBlank == 0 && CharTables::kPlain == 1 && CharTables::kKeyword == 2 &&
              CharTables::kQuoted == 3);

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
  int look = kNumberLook;
  // Each byte's text is a piece of the size and look that the tables give it; a new run begins where
  // visible text looks otherwise. A quote is quoted text, a piece of one byte.
  for (const LineRun& part : line_) {
    if (part.kind == LineRun::kOpeningQuote || part.kind == LineRun::kClosingQuote) {
      if (look != CharTables::kQuoted) {
        *run++ = ColorRun{at, kLookColors[look]};
        look = CharTables::kQuoted;
      }
      *end++ = ++at;
      continue;
    }
    const bool inQuote = part.kind == LineRun::kInside;
    const CharTables::Look* const looks = tables.looks[inQuote].data();
    const std::uint8_t* const sizes = tables.textSize[inQuote].data();
    for (const char byte : part.bytes) {
      const auto code = static_cast<std::uint8_t>(byte);
      const int wanted = looks[code];
      if (wanted != look && wanted != CharTables::kBlank) {
        *run++ = ColorRun{at, kLookColors[look]};
        look = wanted;
      }
      at += sizes[code];
      *end++ = at;
    }
  }
  *run++ = ColorRun{at, kLookColors[look]};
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
