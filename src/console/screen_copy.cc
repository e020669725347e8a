#include "console/screen_copy.h"

#include <algorithm>
#include <utility>

#include "text/glyph.h"

namespace lumvane {

namespace {

// Marks a piece of flowing text in the colour field of its end, above the 16 colours of the palette.
constexpr int kFlowing = 0x100;
constexpr int kColorMask = 0xFF;
// Most lines of a listing are shorter.
constexpr std::size_t kTypicalText = 160;
constexpr std::size_t kTypicalPieces = 80;

bool hasVisibleText(std::string_view piece) { return piece.find_first_not_of(' ') != std::string_view::npos; }

}  // namespace

ScreenCopy::ScreenCopy(std::size_t lines) {
  if (lines != 0) keep(lines);
}

void ScreenCopy::keep(std::size_t lines) {
  if (lines + 1 == lines_.size()) return;
  if (lines_.empty()) {
    lines_.resize(lines + 1);
    return;
  }
  // Oldest first, the line being written last; the oldest are dropped when there are too many.
  std::vector<Line> kept(lines + 1);
  const std::size_t count = std::min(finished_, lines);
  for (std::size_t i = 0; i <= count; ++i) {
    const std::size_t from = (current_ + lines_.size() - count + i) % lines_.size();
    kept[i] = std::move(lines_[from]);
  }
  lines_ = std::move(kept);
  current_ = count;
  finished_ = count;
}

void ScreenCopy::begin(Line& line, int colorInForce) const {
  if (line.text.empty() && line.runs.empty()) line.startColor = colorInForce;
}

void ScreenCopy::add(std::string_view text, const LinePieces& pieces, int colorInForce) {
  if (lines_.empty()) return;
  Line& line = lines_[current_];
  begin(line, colorInForce);
  const auto base = static_cast<std::uint32_t>(line.text.size());
  line.text.append(text);
  const std::size_t firstRun = line.runs.size();
  const std::size_t firstPiece = line.pieceEnds.size();
  // A listing line comes in one call, at the start of its line: its ends are taken as they are.
  line.runs.insert(line.runs.end(), pieces.runs(), pieces.runs() + pieces.runCount());
  line.pieceEnds.insert(line.pieceEnds.end(), pieces.pieceEnds(), pieces.pieceEnds() + pieces.pieceCount());
  if (base == 0) return;
  for (std::size_t i = firstRun; i < line.runs.size(); ++i) line.runs[i].end += base;
  for (std::size_t i = firstPiece; i < line.pieceEnds.size(); ++i) line.pieceEnds[i] += base;
}

void ScreenCopy::add(std::string_view text, int color, int colorInForce, bool flowing) {
  if (text.empty() || lines_.empty()) return;
  Line& line = lines_[current_];
  begin(line, colorInForce);
  line.text.append(text);
  const auto end = static_cast<std::uint32_t>(line.text.size());
  line.runs.push_back(ColorRun{end, (color & kColorMask) | (flowing ? kFlowing : 0)});
  line.pieceEnds.push_back(end);
}

void ScreenCopy::endLine() {
  if (lines_.empty()) return;
  if (++current_ == lines_.size()) current_ = 0;
  finished_ = std::min(finished_ + 1, lines_.size() - 1);
  Line& line = lines_[current_];
  // Cleared rather than made anew, so that the room it had is used again; the first time, room for
  // most lines is made at once rather than step by step.
  line.text.clear();
  line.runs.clear();
  line.pieceEnds.clear();
  if (line.pieceEnds.capacity() == 0) {
    line.text.reserve(kTypicalText);
    line.runs.reserve(kTypicalPieces / 4);
    line.pieceEnds.reserve(kTypicalPieces);
  }
}

void ScreenCopy::layOutFlowing(std::string_view text, int color, RowLayout& layout, std::vector<Row>& rows) {
  for (Glyph& glyph : glyphsOf(text)) {
    const std::size_t column = layout.column();
    std::size_t cells = static_cast<std::size_t>(glyph.cells);
    if (layout.placeCharacter(cells)) {
      // The cells left at the row's end are blanks; the character starts the next row.
      if (column < layout.width())
        rows.back().push_back(
            Span{std::string(layout.width() - column, ' '), color, layout.width() - column});
      rows.emplace_back();
    }
    if (cells != static_cast<std::size_t>(glyph.cells)) glyph.shown = kReplacementShown;
    rows.back().push_back(Span{std::move(glyph.shown), color, cells});
  }
}

void ScreenCopy::layOut(const Line& line, std::size_t width, std::vector<Row>& rows) const {
  rows.emplace_back();
  RowLayout layout(width);
  int color = line.startColor;
  const std::string_view text(line.text);
  const std::uint32_t* piece = line.pieceEnds.data();
  const std::uint32_t* const lastPiece = piece + line.pieceEnds.size();
  std::size_t start = 0;
  for (const ColorRun& run : line.runs) {
    if ((run.color & kFlowing) != 0) {
      color = run.color & kColorMask;
      layOutFlowing(text.substr(start, run.end - start), color, layout, rows);
      while (piece != lastPiece && *piece <= run.end) ++piece;
      start = run.end;
      continue;
    }
    if (hasVisibleText(text.substr(start, run.end - start))) color = run.color & kColorMask;
    for (; piece != lastPiece && *piece <= run.end; ++piece) {
      const std::size_t pieceStart = start;
      const std::string_view cells = text.substr(pieceStart, *piece - pieceStart);
      start = *piece;
      if (cells.empty()) continue;
      // A piece that moves on leaves nothing behind; one wider than a row leaves its first part.
      std::size_t from = 0;
      layout.placePieces(piece, 1, static_cast<std::uint32_t>(pieceStart), [&](std::uint32_t at) {
        const std::size_t cut = at - pieceStart;
        if (cut > from)
          rows.back().push_back(Span{std::string(cells.substr(from, cut - from)), color, cut - from});
        rows.emplace_back();
        from = cut;
      });
      rows.back().push_back(Span{std::string(cells.substr(from)), color, cells.size() - from});
    }
    start = run.end;
  }
}

std::vector<ScreenCopy::Row> ScreenCopy::rows(std::size_t width, std::size_t height) const {
  std::vector<Row> rows;
  if (width == 0 || height == 0 || lines_.empty()) return rows;
  for (std::size_t i = 0; i <= finished_; ++i) {
    layOut(lines_[(current_ + lines_.size() - finished_ + i) % lines_.size()], width, rows);
  }
  if (rows.size() > height) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(height));
  return rows;
}

}  // namespace lumvane
