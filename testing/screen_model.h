/// What a terminal shows after the bytes a program sent it, as a real terminal emulator (libvterm) keeps it.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// Without libvterm, skips the rest of a test and says why: put it before the first ScreenModel, or at
/// the end of a test that left its screen checks out while `ScreenModel::available()` was false.
#define SKIP_WITHOUT_SCREEN_MODEL()                                                                    \
  if (!ScreenModel::available())                                                                       \
  GTEST_SKIP() << "the tests were built without libvterm (apt-get install libvterm-dev), so this one " \
                  "cannot read the screen"

namespace lumvane {

/// Rows are numbered from the oldest row that scrolled off the top, then down the rows in view; a
/// screen that never scrolled numbers them as the terminal does, from 0. The alternate screen is not
/// kept apart, so the rows still hold what a program showed there after it has given the terminal back;
/// leaving it puts the cursor back where it stood on entry, as it does on a terminal.
///
/// Faults are what the program should not rely on: text that ran past the right edge and was wrapped
/// by the terminal itself, a combining mark sent after a move of the cursor, controls or sequences
/// that the terminal does not know, and bytes that terminals show each in their own way: bytes that
/// are no UTF-8, C1 controls sent as characters, DEL.
class ScreenModel {
 public:
  /// Colours of a cell's foreground: 0 to 15 are the PC palette (0 black, 1 blue, 2 green, 4 red,
  /// 15 bright white); these two stand for the terminal's own colour and any other colour.
  static constexpr int kDefaultColor = -1;
  static constexpr int kOtherColor = -2;
  /// The combining marks that a cell keeps after its character.
  static constexpr int kMarksKept = 5;

  struct Cell {
    /// The character with its combining marks, in UTF-8; empty where nothing was written or it was
    /// erased. Marks past kMarksKept are dropped, as the terminal drops them.
    std::string character;
    int color = kDefaultColor;
    /// 2 for a wide character, and 0 for the next cell, its right half; 1 otherwise.
    int width = 1;
  };

  struct Position {
    int row = 0;
    int column = 0;
    bool operator==(const Position& other) const { return row == other.row && column == other.column; }
    friend std::ostream& operator<<(std::ostream& os, const Position& at) {
      return os << "row " << at.row << ", column " << at.column;
    }
  };

  /// False when the tests were built without libvterm; then no ScreenModel can be made.
  static bool available();

  ScreenModel(int width, int height = 24);
  ~ScreenModel();
  ScreenModel(ScreenModel&&) noexcept;
  ScreenModel& operator=(ScreenModel&&) noexcept;

  void feed(std::string_view bytes);
  /// Rows already shown keep their cells: like the terminals it stands for, it does not reflow them.
  void resize(int width, int height);

  /// The size of the rows in view.
  int width() const;
  int height() const;

  /// Every row: those that scrolled away, then those in view.
  int rowCount() const;
  /// The row's text, trailing blanks dropped.
  std::string text(int row) const;
  /// The row up to its last written cell: blanks written count, cells never written or erased do not.
  std::string written(int row) const;
  /// Every row's text, trailing empty rows dropped.
  std::vector<std::string> rows() const;
  /// The last row whose written text starts with `start`, or -1.
  int lastRowStartingWith(std::string_view start) const;
  Cell cell(int row, int column) const;

  /// After a character that reached the right edge, the cursor stands on that character's first cell.
  Position cursor() const;
  /// True from a character that reached the right edge until the cursor moves: the next character
  /// would make the terminal wrap.
  bool wrapPending() const;
  int beeps() const;
  const std::vector<std::string>& faults() const;

 private:
  struct Terminal;
  std::unique_ptr<Terminal> terminal_;
};

}  // namespace lumvane
