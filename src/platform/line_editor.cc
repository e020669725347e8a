/*
 * Applies one key at a time to a line's text and cursor and reports the outcome. Scan codes go
 * from apply to edit, printable characters to type, and the remaining control keys are settled in
 * apply itself. Each path keeps the cursor between 0 and the text's size, which the inserts and
 * erases rely on.
 */
#include "platform/line_editor.h"

#include "platform/key_decoder.h"

namespace {

constexpr char kBreakKey = 0x03;  // Ctrl+C
constexpr char kBackspace = 0x08;
constexpr char kEnterKey = 0x0d;
constexpr char kEscKey = 0x1b;
constexpr char kDelKey = 0x7f;  // what many terminals and scripts send for Backspace

}  // namespace

LineEditor::Outcome LineEditor::apply(const Key& key) {
  // Read as unsigned, since a scan code above 127, such as 133, could otherwise turn negative.
  if (key.size() == 2 && key[0] == '\0') return edit(static_cast<unsigned char>(key[1]));
  if (key.size() != 1) return Outcome::kUnchanged;
  const char character = key[0];
  switch (character) {
    case kEnterKey:
      return Outcome::kEnter;
    case kBreakKey:
      return Outcome::kBreak;
    case kEscKey:
      if (text_.empty()) return Outcome::kUnchanged;
      text_.clear();
      cursor_ = 0;
      return Outcome::kEdited;
    case kBackspace:
    case kDelKey:
      if (cursor_ == 0) return Outcome::kUnchanged;
      // The cursor steps back first, so the character before it goes: "abc" with the cursor at 3
      // loses index 2 and leaves the cursor at 2.
      text_.erase(--cursor_, 1);
      return Outcome::kEdited;
    default:
      // Other control characters (Tab, Ctrl+letters) type nothing.
      if (static_cast<unsigned char>(character) < 0x20) return Outcome::kUnchanged;
      return type(character);
  }
}

LineEditor::Outcome LineEditor::type(char character) {
  // Comes before the length check because replacing a character keeps the length, so a full line
  // can still be overwritten. At the end of the text there is nothing to replace and the character
  // is inserted.
  if (overwrite_ && cursor_ < text_.size()) {
    text_[cursor_++] = character;
    return Outcome::kEdited;
  }
  if (text_.size() >= maxLength_) return Outcome::kRefused;
  text_.insert(cursor_++, 1, character);
  return Outcome::kEdited;
}

LineEditor::Outcome LineEditor::edit(int scanCode) {
  switch (scanCode) {
    case kScanLeft:
      if (cursor_ == 0) return Outcome::kUnchanged;
      --cursor_;
      return Outcome::kEdited;
    case kScanRight:
      if (cursor_ == text_.size()) return Outcome::kUnchanged;
      ++cursor_;
      return Outcome::kEdited;
    // Home and End report an edit even when the cursor is already there, unlike Left and Right.
    case kScanHome:
      cursor_ = 0;
      return Outcome::kEdited;
    case kScanEnd:
      cursor_ = text_.size();
      return Outcome::kEdited;
    case kScanDelete:
      if (cursor_ == text_.size()) return Outcome::kUnchanged;
      text_.erase(cursor_, 1);
      return Outcome::kEdited;
    case kScanInsert:
      overwrite_ = !overwrite_;
      return Outcome::kEdited;
    default:
      return Outcome::kUnchanged;
  }
}
