#include "console/screen_copy.h"

#include <algorithm>
#include <utility>

#include "text/glyph.h"

namespace lumvane {

namespace {

// Marks a piece of flowing text in the colour field of its end, above the 16 colours of the palette.
constexpr int kFlowing = 0x100;
constexpr int kColorMask = 0xFF;

bool hasVisibleText(std::string_view piece) { return piece.find_first_not_of(' ') != std::string_view::npos; }

}  // namespace

ScreenCopy::ScreenCopy(std::size_t lines) : lines_(lines + 1) {}

void ScreenCopy::keep(std::size_t lines) {
  if (lines + 1 == lines_.size()) return;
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
  if (line.text.empty() && line.pieces.empty()) line.startColor = colorInForce;
}

void ScreenCopy::add(std::string_view text, const PieceEnd* ends, std::size_t count, int colorInForce) {
  Line& line = lines_[current_];
  begin(line, colorInForce);
  const auto base = static_cast<std::uint32_t>(line.text.size());
  line.text.append(text);
  const std::size_t first = line.pieces.size();
  // A listing line comes in one call, at the start of its line: its ends are taken as they are.
  line.pieces.insert(line.pieces.end(), ends, ends + count);
  if (base == 0) return;
  for (std::size_t i = first; i < line.pieces.size(); ++i) line.pieces[i].end += base;
}

void ScreenCopy::add(std::string_view text, int color, int colorInForce, bool flowing) {
  if (text.empty()) return;
  Line& line = lines_[current_];
  begin(line, colorInForce);
  line.text.append(text);
  line.pieces.push_back(PieceEnd{static_cast<std::uint32_t>(line.text.size()),
                                 (color & kColorMask) | (flowing ? kFlowing : 0)});
}

void ScreenCopy::endLine() {
  current_ = (current_ + 1) % lines_.size();
  finished_ = std::min(finished_ + 1, lines_.size() - 1);
  Line& line = lines_[current_];
  // Cleared rather than made anew, so that the room it had is used again.
  line.text.clear();
  line.pieces.clear();
}

void ScreenCopy::layOutFlowing(std::string_view text, int color, std::size_t width, std::size_t& column,
                               std::vector<Row>& rows) {
  for (Glyph& glyph : glyphsOf(text)) {
    std::size_t cells = static_cast<std::size_t>(glyph.cells);
    if (cells > width) {
      glyph.shown = kReplacementShown;
      cells = 1;
    }
    if (column + cells > width) {
      // The cells left at the row's end are blanks; the character starts the next row.
      if (column < width)
        rows.back().push_back(Span{std::string(width - column, ' '), color, width - column});
      rows.emplace_back();
      column = 0;
    }
    rows.back().push_back(Span{std::move(glyph.shown), color, cells});
    column += cells;
  }
}

void ScreenCopy::layOut(const Line& line, std::size_t width, std::vector<Row>& rows) const {
  rows.emplace_back();
  std::size_t column = 0;
  int color = line.startColor;
  std::size_t start = 0;
  const std::string_view text(line.text);
  for (const PieceEnd& piece : line.pieces) {
    std::string_view cells = text.substr(start, piece.end - start);
    start = piece.end;
    if (cells.empty()) continue;
    if ((piece.color & kFlowing) != 0) {
      color = piece.color & kColorMask;
      layOutFlowing(cells, color, width, column, rows);
      continue;
    }
    if (hasVisibleText(cells)) color = piece.color & kColorMask;
    if (column > 0 && column + cells.size() > width) {
      rows.emplace_back();
      column = 0;
    }
    // Only a piece wider than the whole row is broken, at the row's end.
    while (cells.size() > width - column) {
      const std::size_t fits = width - column;
      rows.back().push_back(Span{std::string(cells.substr(0, fits)), color, fits});
      cells.remove_prefix(fits);
      rows.emplace_back();
      column = 0;
    }
    rows.back().push_back(Span{std::string(cells), color, cells.size()});
    column += cells.size();
  }
}

std::vector<ScreenCopy::Row> ScreenCopy::rows(std::size_t width, std::size_t height) const {
  std::vector<Row> rows;
  if (width == 0 || height == 0) return rows;
  for (std::size_t i = 0; i <= finished_; ++i) {
    layOut(lines_[(current_ + lines_.size() - finished_ + i) % lines_.size()], width, rows);
  }
  if (rows.size() > height) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(height));
  return rows;
}

}  // namespace lumvane
