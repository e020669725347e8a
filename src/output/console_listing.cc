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

// The colour runs of a program line whose number text ends at ends[0] and whose byte i's text ends at
// ends[1 + i]: the number blue, keywords red, quotes and what they hold green, the rest bright white;
// the number and each byte's text a piece. A new run begins where visible text looks otherwise.
// `outsideLook(code, ends)` is how the text of an unquoted byte looks, `ends` pointing at where it
// starts. Quoted text needs no look of its own: it is quoted or blank, and its opening quote has set
// the quoted look already.
template <typename OutsideLook>
void piecesOfLine(const ProgramLine& line, const std::uint32_t* ends, LinePieces& into,
                  OutsideLook outsideLook) {
  // At most one run for the number and one for each byte.
  into.start(1 + line.byteCount);
  ColorRun* run = into.runRoom();
  const std::uint32_t* start = ends;
  int look = kNumberLook;
  for (const LineRun& part : line) {
    switch (part.kind) {
      case LineRun::kOpeningQuote:
      case LineRun::kClosingQuote:
        if (look != CharTables::kQuoted) {
          *run++ = ColorRun{*start, kLookColors[look]};
          look = CharTables::kQuoted;
        }
        ++start;
        break;
      case LineRun::kInside:
        start += part.bytes.size();
        break;
      case LineRun::kOutside:
        // Unrolled: the runs change every two or three bytes, and this loop is most of a terminal
        // listing's own work (measured: 23,000 instructions on 32 KB).
#pragma GCC unroll 4
        for (const char byte : part.bytes) {
          const int byteLook = outsideLook(static_cast<std::uint8_t>(byte), start);
          if (byteLook != look && byteLook != CharTables::kBlank) {
            *run++ = ColorRun{*start, kLookColors[look]};
            look = byteLook;
          }
          ++start;
        }
        break;
    }
  }
  *run++ = ColorRun{*start, kLookColors[look]};
  into.finish(run, ends, 1 + line.byteCount);
}

// Where the number text and each byte's text end in the ordinary text, worked out from the sizes of
// the entries, for a walk that did not keep them.
const std::uint32_t* textEndsOf(const ProgramLine& line, std::vector<std::uint32_t>& room) {
  const CharTables& tables = charTables();
  if (room.size() < 1 + line.byteCount) room.resize(1 + line.byteCount);
  std::uint32_t* end = room.data();
  auto at = static_cast<std::uint32_t>(line.numberText.size());
  *end++ = at;
  for (const LineRun& part : line) {
    const bool inQuote = part.kind == LineRun::kInside;
    for (const char byte : part.bytes) {
      at += part.kind == LineRun::kOpeningQuote || part.kind == LineRun::kClosingQuote
                ? 1
                : tables.textSize[inQuote][static_cast<std::uint8_t>(byte)];
      *end++ = at;
    }
  }
  return room.data();
}

// A program line as the screen takes it, in the ordinary listing's text.
class ListingLine final : public ScreenLine {
 public:
  ListingLine(const ProgramLine& line, std::vector<std::uint32_t>& endsRoom)
      : line_(line), endsRoom_(endsRoom) {}

  std::string_view text() const override { return line_.text; }
  void piecesOf(LinePieces& into) const override {
    const CharTables::Look* const looks = charTables().looks[0].data();
    const std::uint32_t* const ends =
        line_.textEnds != nullptr ? line_.textEnds : textEndsOf(line_, endsRoom_);
    piecesOfLine(line_, ends, into, [looks](std::uint8_t code, const std::uint32_t*) { return looks[code]; });
  }

 private:
  const ProgramLine& line_;
  std::vector<std::uint32_t>& endsRoom_;
};

// The same line in another style: each byte's text is where the styled text's ends say.
class StyledListingLine final : public ScreenLine {
 public:
  StyledListingLine(const ProgramLine& line, std::string_view text, const std::vector<std::uint32_t>& ends)
      : line_(line), text_(text), ends_(ends) {}

  std::string_view text() const override { return text_; }
  void piecesOf(LinePieces& into) const override {
    const CharTables& tables = charTables();
    piecesOfLine(line_, ends_.data(), into, [this, &tables](std::uint8_t code, const std::uint32_t* start) {
      // A styled text can show a blank where the ordinary one shows none, and the other way round.
      const bool blank =
          text_.substr(start[0], start[1] - start[0]).find_first_not_of(' ') == std::string_view::npos;
      return blank ? CharTables::kBlank : tables.isKeyword(code) ? CharTables::kKeyword : CharTables::kPlain;
    });
  }

 private:
  const ProgramLine& line_;
  std::string_view text_;
  const std::vector<std::uint32_t>& ends_;
};

}  // namespace

bool ConsoleListing::wantsTextEnds() const { return style_.ordinary() && screen_.takesPieces(); }

void ConsoleListing::writeLoadAddress(std::string_view loadAddressLine) {
  screen_.write(loadAddressLine);
  screen_.endLine();
}

void ConsoleListing::writeLine(const ProgramLine& line) {
  if (style_.ordinary()) {
    writeOne(ListingLine(line, textEnds_), line.ended);
  } else {
    const std::string_view text = styled_.write(line, style_);
    writeOne(StyledListingLine(line, text, styled_.ends()), line.ended);
  }
}

void ConsoleListing::writeOne(const ScreenLine& line, bool ended) {
  if (ended) {
    screen_.writeEndedLine(line);
  } else {
    screen_.writeLine(line);
  }
}

}  // namespace lumvane
