/*
 * Sends text to an output buffer and, when coloured, puts a colour sequence before it only if the
 * colour differs from the last one sent. Both text paths and endLine() go through applyColor(),
 * which keeps that last colour, so neighbouring pieces of one colour share a sequence.
 */
#include "console/stream_screen.h"

#include "console/terminal_codes.h"

namespace lumvane {

namespace codes = terminal_codes;

void StreamScreen::write(std::string_view piece) {
  if (piece.empty()) return;
  if (coloured_) applyColor(wantedColor_);
  out_.append(piece);
  atLineStart_ = false;
}

void StreamScreen::writePieces(std::string_view text, const PieceEnd* ends, std::size_t count) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = ends[i].end;
    if (end == start) continue;
    if (coloured_) applyColor(ends[i].color);
    out_.append(text.substr(start, end - start));
    start = end;
    atLineStart_ = false;
  }
  // Taken even from an empty last piece, so a later write() goes on in that colour.
  if (count != 0) wantedColor_ = ends[count - 1].color;
}

void StreamScreen::endLine() {
  // Reset before the line feed, so no colour runs into the next line.
  if (coloured_) applyColor(kPcBrightWhite);
  out_.append('\n');
  atLineStart_ = true;
}

void StreamScreen::applyColor(int pcColor) {
  if (pcColor == shownColor_) return;
  shownColor_ = pcColor;
  if (pcColor == kPcBrightWhite) {
    out_.append(codes::kResetAttributes);
    return;
  }
  char sequence[8];
  const int sgr = codes::kForegroundSgr[pcColor & 15];
  std::size_t size = 0;
  for (const char c : codes::kSgrStart) sequence[size++] = c;
  sequence[size++] = static_cast<char>('0' + sgr / 10);
  sequence[size++] = static_cast<char>('0' + sgr % 10);
  sequence[size++] = codes::kSgrEnd;
  out_.append(std::string_view(sequence, size));
}

}  // namespace lumvane
