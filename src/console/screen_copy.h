/// The lines shown on the terminal with their pieces and colours, kept to draw the screen again at any width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/row_layout.h"

namespace lumvane {

/// A terminal's screen is blank after a stop and continue, and its rows are wrong after a resize; this
/// copy holds what the rows in view showed, as the lines that were written, so that they can be laid
/// out again. A line is laid out by the rows' one rule (RowLayout), as the screen laid it out while
/// writing: piece by piece, and flowing text (what was typed) character by character.
class ScreenCopy {
 public:
  /// Cells of one colour in one row.
  struct Span {
    std::string text;
    int color;
    std::size_t cells;
    bool operator==(const Span& other) const {
      return text == other.text && color == other.color && cells == other.cells;
    }
  };
  using Row = std::vector<Span>;

  /// A listing line's text, as the copy keeps it, has this many bytes of room after it, which may be
  /// read (what they hold is of no account): the screen copies short stretches of it a whole slot at
  /// a time.
  static constexpr std::size_t kRoomAfterText = 16;

  /// Keeps the line being written and at least `lines` before it.
  explicit ScreenCopy(std::size_t lines = 0) : keep_(lines) {}

  /// Keeps at least `lines` finished lines from now on, the newest ones.
  void keep(std::size_t lines);

  /// Adds a line's text to the line being written, as Screen::writeLine takes it. `colorInForce` is
  /// the colour set before it; a blank run changes no colour, so it is shown in the colour before it.
  /// Where the copy keeps the text, kRoomAfterText bytes of room after it, until the next change.
  const char* add(std::string_view text, const LinePieces& pieces, int colorInForce);
  /// One piece in `color`; or, `flowing`, typed text in UTF-8, shown as the line echo shows it: split
  /// at row ends between characters, a wide character that would cross a row's end on the next row
  /// after a blank, and in its colour even when it is blank.
  void add(std::string_view text, int color, int colorInForce, bool flowing = false);
  /// Finishes the line being written; what comes next starts a new line on a new row.
  void endLine() {
    if (lines_.empty()) lines_.push_back(Line{0, 0, 0, kPcBrightWhite});
    lines_.push_back(Line{text_.size(), runs_.size(), pieceEnds_.size(), kPcBrightWhite});
    // The oldest line goes once more than `keep_` are finished; what it holds stays a while.
    if (lines_.size() - 1 - first_ > keep_) ++first_;
    if (first_ > kDropFactor * keep_ && first_ >= kDropAtOnce) dropOldLines();
  }

  /// The last `height` rows that the lines fill at `width`, oldest first; the last row is where the
  /// line being written ends.
  std::vector<Row> rows(std::size_t width, std::size_t height) const;

 private:
  // Old lines are dropped from the buffers once there are this many times as many of them as of the
  // lines kept, and this many at least: what the kept ones hold is moved to the front that seldom.
  static constexpr std::size_t kDropFactor = 16;
  static constexpr std::size_t kDropAtOnce = 64;

  /// Where a line's text, runs and piece ends begin in the buffers; they end where the next line's
  /// begin, the line being written's at the buffers' ends. Ends are counted from the line's text.
  struct Line {
    std::size_t text;
    std::size_t runs;
    std::size_t pieces;
    int startColor;
  };
  struct LineView {
    std::string_view text;
    const ColorRun* runs;
    const ColorRun* lastRun;
    const std::uint32_t* pieces;
    const std::uint32_t* lastPiece;
    int startColor;
  };

  LineView view(std::size_t index) const;
  /// Before something is added to the line being written: the colour in force when it began. The
  /// first line is begun here, so that a copy that is never written makes no room at all.
  void begin(int colorInForce);
  static void layOut(const LineView& line, std::size_t width, std::vector<Row>& rows);
  static void layOutFlowing(std::string_view text, int color, RowLayout& layout, std::vector<Row>& rows);
  /// Drops the lines beyond those kept, and what they hold.
  [[gnu::cold]] void dropOldLines();

  /// Things end to end in room made seldom: it is only grown, to twice what is needed, and a room
  /// made is not filled, only what is put in it.
  template <typename T>
  class Stretch {
   public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return room_.get(); }
    T& operator[](std::size_t index) { return room_[index]; }
    const T& operator[](std::size_t index) const { return room_[index]; }
    T& back() { return room_[size_ - 1]; }
    /// Makes room for `count` at least, without moving what is kept more than once.
    void reserve(std::size_t count) {
      if (count > capacity_) grow(count);
    }
    /// Puts `count` of them at the end, with room for `after` more after them; where they went.
    T* append(const T* from, std::size_t count, std::size_t after = 0) {
      if (capacity_ < size_ + count + after) grow(2 * (size_ + count + after));
      T* const at = room_.get() + size_;
      if (count != 0) std::memcpy(at, from, count * sizeof(T));
      size_ += count;
      return at;
    }
    void push_back(const T& item) {
      if (capacity_ == size_) grow(2 * (size_ + 1));
      room_[size_++] = item;
    }
    void dropFront(std::size_t count) {
      if (size_ > count) std::memmove(room_.get(), room_.get() + count, (size_ - count) * sizeof(T));
      size_ -= count;
    }

   private:
    // Seldom, and so kept out of the paths that add a line.
    [[gnu::cold]] void grow(std::size_t count) {
      std::unique_ptr<T[]> room(new T[count]);
      if (size_ != 0) std::memcpy(room.get(), room_.get(), size_ * sizeof(T));
      room_ = std::move(room);
      capacity_ = count;
    }

    std::unique_ptr<T[]> room_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
  };

  std::size_t keep_;
  // The lines end to end, oldest first, from lines_[first_]; the last is the line being written.
  Stretch<char> text_;
  Stretch<ColorRun> runs_;
  Stretch<std::uint32_t> pieceEnds_;
  Stretch<Line> lines_;
  std::size_t first_ = 0;
};

}  // namespace lumvane
