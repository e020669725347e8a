#include "console/line_echo.h"

#include "console/row_layout.h"
#include "console/terminal_codes.h"
#include "text/glyph.h"

namespace lumvane {

namespace codes = terminal_codes;

namespace {

void appendCursorMove(std::size_t count, char direction, std::string& out) {
  if (count == 0) return;
  out += codes::kSgrStart;
  out += std::to_string(count);
  out += direction;
}

}  // namespace

LineEcho::LineEcho(std::size_t width, std::size_t startColumn)
    : width_(width == 0 ? 1 : width),
      startCell_(startColumn),
      endCell_(startColumn),
      cursorCell_(startColumn) {}

std::vector<LineEcho::Placed> LineEcho::layOut(std::string_view line) const {
  std::vector<Glyph> glyphs = glyphsOf(line);
  std::vector<Placed> placed;
  placed.reserve(glyphs.size());
  RowLayout rows(width_, startCell_ % width_);
  std::size_t rowStart = startCell_ - startCell_ % width_;
  for (Glyph& glyph : glyphs) {
    std::size_t cells = static_cast<std::size_t>(glyph.cells);
    if (rows.placeCharacter(cells)) rowStart += width_;
    if (cells != static_cast<std::size_t>(glyph.cells)) glyph.shown = kReplacementShown;
    placed.push_back(Placed{glyph.start, rowStart + rows.column() - cells, cells, std::move(glyph.shown)});
  }
  return placed;
}

std::size_t LineEcho::cellOfCursor(const std::vector<Placed>& placed, std::size_t cursor) const {
  for (const Placed& p : placed) {
    if (p.start >= cursor) return p.cell;
  }
  return placed.empty() ? startCell_ : placed.back().cell + placed.back().cells;
}

void LineEcho::moveCursorTo(std::size_t cell, std::string& out, bool always) {
  if (cell == cursorCell_ && !always) return;
  const std::size_t fromRow = cursorCell_ / width_;
  const std::size_t toRow = cell / width_;
  if (fromRow > toRow) appendCursorMove(fromRow - toRow, codes::kCursorUp, out);
  if (toRow > fromRow) appendCursorMove(toRow - fromRow, codes::kCursorDown, out);
  out += '\r';
  appendCursorMove(cell % width_, codes::kCursorRight, out);
  cursorCell_ = cell;
}

void LineEcho::advance(std::size_t cells, std::string& out) {
  cursorCell_ += cells;
  // A full row: the cursor goes on to the next row here, so the terminal never has to wrap.
  if (cursorCell_ % width_ == 0) out += codes::kLineEnd;
}

void LineEcho::show(std::string_view line, std::size_t cursor, std::string& out) {
  if (line == shownLine_ && cursor == shownCursor_) return;
  if (line != shownLine_) {
    std::vector<Placed> placed = layOut(line);
    // Everything up to the first glyph that looks different, or stands elsewhere, stays as it is.
    std::size_t same = 0;
    while (same < placed.size() && same < shown_.size() && placed[same].cell == shown_[same].cell &&
           placed[same].shown == shown_[same].shown) {
      ++same;
    }
    if (same < placed.size() || same < shown_.size()) {
      const std::size_t from = same == 0 ? startCell_ : placed[same - 1].cell + placed[same - 1].cells;
      moveCursorTo(from, out);
      for (std::size_t i = same; i < placed.size(); ++i) {
        // The cell left blank before a wide character that starts the next row.
        while (cursorCell_ < placed[i].cell) {
          out += ' ';
          advance(1, out);
        }
        out += placed[i].shown;
        advance(placed[i].cells, out);
      }
      if (cursorCell_ < endCell_) out += codes::kEraseBelow;
      endCell_ = cursorCell_;
    }
    shown_ = std::move(placed);
    shownLine_ = line;
  }
  shownCursor_ = cursor;
  moveCursorTo(cellOfCursor(shown_, cursor), out);
}

void LineEcho::moveToEnd(std::string& out) {
  // Sent even from the end itself, so that a finished line ends in the same bytes however it was typed.
  moveCursorTo(endCell_, out, true);
}

}  // namespace lumvane
