#include "output/console_listing.h"

#include <cstdint>
#include <vector>

#include "tables/char_tables.h"

namespace lumvane {

namespace {

// The colour of a byte outside quotes, by whether it is a keyword.
constexpr int kOutsideColors[2] = {kPcBrightWhite, kPcRed};

bool isVisible(std::string_view entry) {
  return !entry.empty() && (entry[0] != ' ' || entry.find_first_not_of(' ') != std::string_view::npos);
}

// The pieces and colour runs of a program line: the number blue, keywords red, quotes and what
// they hold green, the rest bright white; the number and each byte's text a piece. `entryOf(code,
// inQuote)` is the text of the next byte in turn.
template <typename EntryOf>
void piecesOfLine(const ProgramLine& line, LinePieces& into, EntryOf entryOf) {
  const CharTables& tables = charTables();
  // A piece for the number and one for each byte, and so at most as many runs.
  into.start(1 + line.byteCount);
  ColorRun* run = into.runRoom();
  std::uint32_t* end = into.pieceRoom();
  auto at = static_cast<std::uint32_t>(line.numberText.size());
  *end++ = at;
  int color = kPcBlue;
  for (const LineRun& part : line) {
    switch (part.kind) {
      case LineRun::kOutside: {
        // A byte is red or white by whether it is a keyword. The keyword flag that the run's colour
        // stands for: 1 red, 0 white, 2 another colour.
        int keywordFlag = color == kPcRed ? 1 : color == kPcBrightWhite ? 0 : 2;
        for (const char byte : part.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          const std::string_view entry = entryOf(code, false);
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
          at += static_cast<std::uint32_t>(entryOf(static_cast<std::uint8_t>(byte), true).size());
          *end++ = at;
        }
        break;
      case LineRun::kOpeningQuote:
        if (color != kPcGreen) {
          *run++ = ColorRun{at, color};
          color = kPcGreen;
        }
        entryOf(0x22, false);
        *end++ = ++at;
        break;
      case LineRun::kClosingQuote:
        entryOf(0x22, true);
        *end++ = ++at;
        break;
    }
  }
  *run++ = ColorRun{at, color};
  into.finish(run, end);
}

// A program line as the screen takes it, in the ordinary listing's text.
class ListingLine final : public ScreenLine {
 public:
  explicit ListingLine(const ProgramLine& line) : line_(line) {}

  std::string_view text() const override { return line_.text; }
  void piecesOf(LinePieces& into) const override {
    const CharTables& tables = charTables();
    piecesOfLine(line_, into,
                 [&tables](std::uint8_t code, bool inQuote) { return tables.textEntry(code, inQuote); });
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
    std::size_t next = 1;
    piecesOfLine(line_, into, [this, &next](std::uint8_t, bool) {
      const std::uint32_t start = ends_[next - 1];
      const std::uint32_t stop = ends_[next++];
      return text_.substr(start, stop - start);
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
