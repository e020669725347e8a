/*
 * Passes listing text to the output buffer, adding a colour sequence only where the colour really
 * changes. The colour asked for and the one last sent are kept apart, so asking costs no bytes
 * until text or a line end follows.
 */
#include "console/listing_stream.h"

#include "console/terminal_codes.h"

namespace lumvane {

namespace codes = terminal_codes;

void ListingStream::write(std::string_view piece) {
  if (piece.empty()) return;
  if (coloured_) applyColor(wantedColor_);
  out_.append(piece);
  atLineStart_ = false;
}

void ListingStream::writeLine(const ScreenLine& line) {
  const std::string_view text = line.text();
  if (!text.empty()) atLineStart_ = false;
  if (!coloured_) {
    out_.append(text);
    return;
  }
  line.piecesOf(pieces_);
  std::size_t start = 0;
  const ColorRun* runs = pieces_.runs();
  for (std::size_t i = 0; i < pieces_.runCount(); ++i) {
    const std::size_t end = runs[i].end;
    // An empty run would otherwise send a sequence that colours nothing.
    if (end == start) continue;
    applyColor(runs[i].color);
    out_.append(text.substr(start, end - start));
    start = end;
  }
  // A write() that follows on the same line carries on in the last run's colour.
  if (pieces_.runCount() != 0) wantedColor_ = runs[pieces_.runCount() - 1].color;
}

void ListingStream::endLine() {
  if (coloured_) applyColor(kPcBrightWhite);
  out_.append('\n');
  atLineStart_ = true;
}

void ListingStream::applyColor(int pcColor) {
  if (pcColor == shownColor_) return;
  shownColor_ = pcColor;
  if (pcColor == kPcBrightWhite) {
    out_.append(codes::kResetAttributes);
    return;
  }
  char sequence[8];
  // The mask keeps the index within 0 to 15. The code is written as exactly two digits: 34 becomes
  // '3' and '4'.
  const int sgr = codes::kForegroundSgr[pcColor & 15];
  std::size_t size = 0;
  for (const char c : codes::kSgrStart) sequence[size++] = c;
  sequence[size++] = static_cast<char>('0' + sgr / 10);
  sequence[size++] = static_cast<char>('0' + sgr % 10);
  sequence[size++] = codes::kSgrEnd;
  out_.append(std::string_view(sequence, size));
}

}  // namespace lumvane
