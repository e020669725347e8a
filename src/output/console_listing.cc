#include "output/console_listing.h"

#include <cstdint>
#include <vector>

#include "tables/char_tables.h"

namespace lumvane {

namespace {

// The colour of each look of a byte's text, and of the line number, which is a look of its own. A
// blank looks the same in any colour, so it never starts a run.
constexpr int kNumberLook = 4;
constexpr int kLookColors[] = {0, kPcBrightWhite, kPcRed, kPcGreen, kPcBlue};
static_assert(CharTables::kBlank == 0 && CharTables::kPlain == 1 && CharTables::kKeyword == 2 &&
              CharTables::kQuoted == 3);

// How much room one byte's text takes, and how it looks.
struct ByteText {
  std::uint32_t size;
  int look;
};

// The pieces and colour runs of a program line: the number blue, keywords red, quotes and what
// they hold green, the rest bright white; the number and each byte's text a piece. `textOf(code,
// inQuote)` is the size and look of the next byte's text in turn, a quote's too; a new run begins
// where visible text looks otherwise. A quote is quoted text, a piece of one byte.
template <typename TextOf>
void piecesOfLine(const ProgramLine& line, LinePieces& into, TextOf textOf) {
  // A piece for the number and one for each byte, and so at most as many runs.
  into.start(1 + line.byteCount);
  ColorRun* run = into.runRoom();
  std::uint32_t* end = into.pieceRoom();
  auto at = static_cast<std::uint32_t>(line.numberText.size());
  *end++ = at;
  int look = kNumberLook;
  for (const LineRun& part : line) {
    const bool inQuote = part.kind == LineRun::kInside || part.kind == LineRun::kClosingQuote;
    if (part.kind == LineRun::kOpeningQuote || part.kind == LineRun::kClosingQuote) {
      textOf(0x22, inQuote);
      if (look != CharTables::kQuoted) {
        *run++ = ColorRun{at, kLookColors[look]};
        look = CharTables::kQuoted;
      }
      *end++ = ++at;
      continue;
    }
    for (const char byte : part.bytes) {
      const ByteText text = textOf(static_cast<std::uint8_t>(byte), inQuote);
      if (text.look != look && text.look != CharTables::kBlank) {
        *run++ = ColorRun{at, kLookColors[look]};
        look = text.look;
      }
      at += text.size;
      *end++ = at;
    }
  }
  *run++ = ColorRun{at, kLookColors[look]};
  into.finish(run, end);
}

// A program line as the screen takes it, in the ordinary listing's text.
class ListingLine final : public ScreenLine {
 public:
  explicit ListingLine(const ProgramLine& line) : line_(line) {}

  std::string_view text() const override { return line_.text; }
  void piecesOf(LinePieces& into) const override {
    const CharTables& tables = charTables();
    piecesOfLine(line_, into, [&tables](std::uint8_t code, bool inQuote) {
      return ByteText{tables.textSize[inQuote][code], tables.look(code, inQuote)};
    });
  }

 private:
  const ProgramLine& line_;
};

// The same line in another style: each byte's text is where the styled text's ends say.
class StyledListingLine final : public ScreenLine {
 public:
  StyledListingLine(const ProgramLine& line, std::string_view text, const std::vector<std::uint32_t>& ends)
      : line_(line), text_(text), ends_(ends) {}

  std::string_view text() const override { return text_; }
  void piecesOf(LinePieces& into) const override {
    const CharTables& tables = charTables();
    std::size_t next = 1;
    piecesOfLine(line_, into, [this, &next, &tables](std::uint8_t code, bool inQuote) {
      const std::uint32_t start = ends_[next - 1];
      const std::uint32_t stop = ends_[next++];
      // A styled text can show a blank where the ordinary one shows none, and the other way round.
      const bool blank = text_.substr(start, stop - start).find_first_not_of(' ') == std::string_view::npos;
      const int look = blank                    ? CharTables::kBlank
                       : inQuote                ? CharTables::kQuoted
                       : tables.isKeyword(code) ? CharTables::kKeyword
                                                : CharTables::kPlain;
      return ByteText{stop - start, look};
    });
  }

 private:
  const ProgramLine& line_;
  std::string_view text_;
  const std::vector<std::uint32_t>& ends_;
};

}  // namespace

void ConsoleListing::writeLoadAddress(std::string_view loadAddressLine) {
  screen_.write(loadAddressLine);
  screen_.endLine();
}

void ConsoleListing::writeLine(const ProgramLine& line) {
  if (style_.ordinary()) {
    screen_.writeLine(ListingLine(line));
  } else {
    const std::string_view text = styled_.write(line, style_);
    screen_.writeLine(StyledListingLine(line, text, styled_.ends()));
  }
  if (!line.ended) return;
  screen_.setColor(kPcBrightWhite);
  screen_.endLine();
}

}  // namespace lumvane
