/// The text and cursor of a line being typed, changed key by key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"

namespace lumvane {

/// Keys come one byte at a time; the bytes of a UTF-8 character are held back until it is whole,
/// then typed as one. Every editing key moves over or takes a whole glyph (a character and the
/// marks that combine with it), so the cursor never stands inside one. A byte that is not UTF-8 is
/// kept as typed, a character of its own.
class LineEditor {
 public:
  enum class Outcome {
    kUnchanged,  ///< a key the editor does not use, or one byte of a character still unfinished
    kEdited,     ///< text, cursor or typing mode changed
    kRefused,    ///< a character beyond the length limit: beep
    kEnter,
    kBreak,
  };

  /// `maxLength` counts bytes.
  explicit LineEditor(std::size_t maxLength) : maxLength_(maxLength) {}

  Outcome apply(const Key& key);

  /// Types the bytes of an unfinished character as they are, as the end of input must.
  Outcome flushPending();

  const std::string& text() const { return text_; }
  /// The cursor as a byte offset into text(); always at the start or the end of a glyph.
  std::size_t cursor() const { return cursor_; }
  /// The screen cells of the glyphs before the cursor: a wide character counts two, a mark none.
  std::size_t cursorCells() const;
  /// How many characters were refused so far; Enter and Ctrl+C can refuse the bytes held back.
  std::size_t refusals() const { return refusals_; }

 private:
  Outcome applyKey(const Key& key);
  Outcome type(std::string_view character);
  Outcome insert(std::string_view bytes);
  Outcome edit(int scanCode);
  Outcome eraseGlyph(bool beforeCursor);
  void moveCursorToGlyphEdge();

  std::size_t maxLength_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool overwrite_ = false;
  std::string pending_;
  std::size_t refusals_ = 0;
};

}  // namespace lumvane
