/// Keeps a line being typed on a terminal's rows as the line editor holds it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// Cells are counted from the start of the row on which the line starts. Rows are broken here,
/// never by the terminal's own wrap: after a full row the cursor is taken to the next one, and a
/// wide character that would cross a row's end starts the next row, the last cell left blank. A
/// character wider than the row is shown as one "?". Only what changed is drawn again.
class LineEcho {
 public:
  /// A line that starts `startColumn` cells into rows of `width` cells, with the cursor there and
  /// nothing shown after it.
  LineEcho(std::size_t width, std::size_t startColumn);

  /// Appends to `out` what turns the screen from the line last shown into `line`, with the cursor
  /// before its byte `cursor` (the start of a glyph, or the end of the line).
  void show(std::string_view line, std::size_t cursor, std::string& out);

  /// Appends to `out` the moves that take the cursor just after the line last shown.
  void moveToEnd(std::string& out);

  /// The cell just after the line last shown.
  std::size_t endCell() const { return endCell_; }
  std::size_t startCell() const { return startCell_; }

 private:
  struct Placed {
    std::size_t start;  // first byte in the line
    std::size_t cell;
    std::size_t cells;
    std::string shown;
  };

  std::vector<Placed> layOut(std::string_view line) const;
  std::size_t cellOfCursor(const std::vector<Placed>& placed, std::size_t cursor) const;
  void moveCursorTo(std::size_t cell, std::string& out, bool always = false);
  void advance(std::size_t cells, std::string& out);

  std::size_t width_;
  std::size_t startCell_;
  std::size_t endCell_;
  std::size_t cursorCell_;  // where the terminal's cursor stands
  std::string shownLine_;
  std::size_t shownCursor_ = 0;
  std::vector<Placed> shown_;
};

}  // namespace lumvane
