/// A strict terminal for the bytes sent while a line is typed, to check what they leave on screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Plays only what the console may send for a typed line: printable UTF-8, CR, LF, the bell,
/// cursor up, down and right, erase below and colours. Anything else is a fault, and so is text
/// that would need the terminal's own wrap: a character written while the cursor waits at the end of
/// a full row, a wide character that does not fit the row, a mark with no character just before it.
/// Rows are unbounded, so nothing scrolls away. Cells hold what was written; a blank is " ".
class ScreenCheck {
 public:
  explicit ScreenCheck(std::size_t width) : width_(width == 0 ? 1 : width) {}

  void play(std::string_view bytes);

  std::size_t width() const { return width_; }
  std::size_t rowCount() const { return rows_.size(); }
  /// The text of a cell: " " when blank, "" for the right half of a wide character.
  std::string cell(std::size_t row, std::size_t column) const;
  /// True when the cell holds `text`, as cell() would give it.
  bool cellIs(std::size_t row, std::size_t column, std::string_view text) const;
  /// True when the cell is the right half of a wide character.
  bool isRightHalf(std::size_t row, std::size_t column) const;

  std::size_t row() const { return row_; }
  std::size_t column() const { return column_; }
  /// True while the cursor waits at the end of a full row for the terminal's wrap.
  bool wrapPending() const { return wrapPending_; }
  int beeps() const { return beeps_; }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  struct Cell {
    std::string text = " ";
    bool rightHalf = false;
  };

  std::vector<Cell>& rowAt(std::size_t row);
  void put(std::string_view character, int width);
  void clearWide(std::size_t row, std::size_t column);
  std::size_t escape(std::string_view bytes, std::size_t start);
  void fault(std::string text);

  std::size_t width_;
  std::vector<std::vector<Cell>> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool wrapPending_ = false;
  bool afterCharacter_ = false;  // the last thing played was a character, so a mark may join it
  std::size_t lastRow_ = 0;
  std::size_t lastColumn_ = 0;
  int beeps_ = 0;
  std::vector<std::string> faults_;
};
