/// The line that keys typed into the dialogue must give, worked out the plain way for the dialogue check.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// A line as a list of characters and a cursor before one of them, changed by the keys that it reads
/// from the keyboard's bytes itself: its own reading of the escape sequences, of UTF-8 and of the
/// editing keys, with the cells of each character given by the caller, so that a fault in the
/// program's key decoder, line editor or width table shows as a difference from it.
class PlainLine {
 public:
  /// The cells of a whole UTF-8 character: 0 for a mark, which joins the character before it, 1 or
  /// 2; -1 for one that is shown as one "?".
  using CellsOf = int (*)(std::string_view character);

  enum class End { kNone, kEnter, kBreak };

  /// `maxLength` counts bytes.
  PlainLine(std::size_t maxLength, CellsOf cellsOf) : maxLength_(maxLength), cellsOf_(cellsOf) {}

  /// The keyboard's bytes, as many as one read takes; the keys that they make wait for applyKey().
  void feed(std::string_view bytes);
  /// No further byte came in time: a lone Esc is the Esc key, the rest of a sequence is dropped.
  void timeOut();
  /// True while the bytes of an unfinished escape sequence are held.
  bool waiting() const { return state_ != State::kGround; }

  /// True when a key is read and not yet applied.
  bool hasKey() const { return !keys_.empty(); }
  /// Applies the first key read.
  void applyKey();
  /// The input ended: the bytes of an unfinished character are typed as they are.
  void endOfInput() { typeHeldBytes(); }

  std::string text() const;
  /// The cursor as a byte offset into text().
  std::size_t cursorByte() const;
  /// The cells of the characters before the cursor.
  std::size_t cursorCells() const;
  /// Characters refused for the length limit, each byte of an unfinished character one.
  std::size_t refusals() const { return refusals_; }
  End end() const { return end_; }

  /// What an editor holds after the same keys.
  struct Editor {
    std::string_view text;
    std::size_t cursor = 0;  ///< a byte offset into `text`
    std::size_t cursorCells = 0;
    std::size_t refusals = 0;
  };
  /// The first way in which `editor` differs from this line, or empty.
  std::string differenceFrom(const Editor& editor) const;

 private:
  enum class State { kGround, kEscape, kBracket, kSingleShift };
  enum class Kind { kByte, kEsc, kLeft, kRight, kHome, kEnd, kDelete, kInsert, kOther };
  struct Key {
    Kind kind;
    char byte;
  };

  void feedByte(char byte);
  void finishSequence(char final);
  void typeHeldBytes();
  void type(const std::string& character);
  bool isMark(std::size_t index) const;
  int cellsAt(std::size_t index) const;
  void split(std::size_t cursorByte);

  std::size_t maxLength_;
  CellsOf cellsOf_;
  State state_ = State::kGround;
  std::string sequence_;
  std::deque<Key> keys_;
  std::vector<std::string> characters_;
  std::size_t cursor_ = 0;  // an index into characters_
  bool overwrite_ = false;
  std::string held_;
  std::size_t refusals_ = 0;
  End end_ = End::kNone;
};

}  // namespace lumvane
