/// The one rule by which text takes the rows of a terminal: the screen as it writes, the screen copy
/// as it draws again, and the echo of a typed line all place what they show with it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lumvane {

/// Rows of `width` cells, filled from a column on. Whatever is kept whole (a piece of the listing or of
/// the dialogue, a character typed) starts the next row when it does not fit the rest of a row that
/// holds something already; a piece wider than a whole row is broken at each row's end, and a
/// character wider than a row takes one cell, where it is shown as "?".
class RowLayout {
 public:
  /// `width` is at least 1; `column` at most `width`, which is a full row.
  explicit RowLayout(std::size_t width, std::size_t column = 0) : width_(width), column_(column) {}

  std::size_t width() const { return width_; }
  /// Cells taken on the current row; `width` once it is full.
  std::size_t column() const { return column_; }

  /// True when `cells` more fit the current row.
  bool fits(std::size_t cells) const { return column_ + cells <= width_; }

  /// Places pieces laid end to end, one a cell a byte: piece i ends at offset ends[i], the first begins
  /// at `start`. Calls `newRow(offset)` for each row they go on to, in order: at the start of a piece
  /// that moves on whole, or where a piece wider than a row is broken.
  template <typename NewRow>
  void placePieces(const std::uint32_t* ends, std::size_t count, std::uint32_t start, NewRow&& newRow) {
    // Where the current row's room ends, as an offset; the pieces that end by then fit it.
    std::size_t rowEnd = start + width_ - column_;
    const std::uint32_t* const last = ends + count;
    for (const std::uint32_t* end = ends; end != last; ++end) {
      end = std::upper_bound(end, last, rowEnd);
      if (end == last) break;
      const std::size_t pieceStart = end == ends ? start : end[-1];
      // Not at the start of its row: the piece moves on whole.
      if (pieceStart + width_ > rowEnd) {
        newRow(static_cast<std::uint32_t>(pieceStart));
        rowEnd = pieceStart + width_;
      }
      for (; *end > rowEnd; rowEnd += width_) newRow(static_cast<std::uint32_t>(rowEnd));
    }
    if (count != 0) column_ = ends[count - 1] + width_ - rowEnd;
  }

  /// Places a character of `cells` cells, which become 1 for one wider than a row (it is then shown
  /// as "?"). True when it starts the next row, the cells left on the row before it blank.
  bool placeCharacter(std::size_t& cells) {
    if (cells > width_) cells = 1;
    const bool nextRow = column_ + cells > width_;
    if (nextRow) column_ = 0;
    column_ += cells;
    return nextRow;
  }

 private:
  std::size_t width_;
  std::size_t column_;
};

}  // namespace lumvane
