#include "console/line_editor.h"

#include <vector>

#include "console/key_decoder.h"
#include "text/char_width.h"
#include "text/glyph.h"
#include "text/utf8_char.h"

namespace lumvane {

namespace {

constexpr char kBreakKey = 0x03;  // Ctrl+C
constexpr char kBackspace = 0x08;
constexpr char kEnterKey = 0x0d;
constexpr char kEscKey = 0x1b;
constexpr char kDelKey = 0x7f;  // what many terminals and scripts send for Backspace

// The glyph that starts at `offset`, or glyphs.size() at the end of the line.
std::size_t glyphAt(const std::vector<Glyph>& glyphs, std::size_t offset) {
  std::size_t index = 0;
  while (index < glyphs.size() && glyphs[index].start < offset) ++index;
  return index;
}

bool takesNoCell(std::string_view character) {
  const Utf8Char decoded = decodeUtf8(character);
  return decoded.valid && charWidth(decoded.codePoint) == 0;
}

bool isLeadByte(const Key& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 0x80 &&
         classifyUtf8(key) == Utf8Prefix::kIncomplete;
}

}  // namespace

LineEditor::Outcome LineEditor::apply(const Key& key) {
  if (!pending_.empty() && key.size() == 1) {
    const std::string candidate = pending_ + key;
    switch (classifyUtf8(candidate)) {
      case Utf8Prefix::kComplete:
        pending_.clear();
        return type(candidate);
      case Utf8Prefix::kIncomplete:
        pending_ = candidate;
        return Outcome::kUnchanged;
      case Utf8Prefix::kInvalid:
        break;
    }
  }
  // Any other key ends an unfinished character: its bytes are typed as they came, then the key.
  const Outcome flushed = flushPending();
  Outcome outcome = Outcome::kUnchanged;
  if (isLeadByte(key)) {
    pending_ = key;
  } else {
    outcome = applyKey(key);
  }
  if (outcome == Outcome::kEnter || outcome == Outcome::kBreak || outcome == Outcome::kRefused)
    return outcome;
  return flushed == Outcome::kUnchanged ? outcome : flushed;
}

LineEditor::Outcome LineEditor::flushPending() {
  if (pending_.empty()) return Outcome::kUnchanged;
  const std::string bytes = std::move(pending_);
  pending_.clear();
  // Each byte is a character of its own: as many as fit are typed together.
  const std::size_t room = maxLength_ > text_.size() ? maxLength_ - text_.size() : 0;
  if (room == 0) {
    refusals_ += bytes.size();
    return Outcome::kRefused;
  }
  const std::size_t taken = bytes.size() < room ? bytes.size() : room;
  text_.insert(cursor_, bytes, 0, taken);
  cursor_ += taken;
  moveCursorToGlyphEdge();
  if (taken < bytes.size()) {
    refusals_ += bytes.size() - taken;
    return Outcome::kRefused;
  }
  return Outcome::kEdited;
}

std::size_t LineEditor::cursorCells() const {
  std::size_t cells = 0;
  for (const Glyph& glyph : glyphsOf(text_)) {
    if (glyph.start >= cursor_) break;
    cells += static_cast<std::size_t>(glyph.cells);
  }
  return cells;
}

LineEditor::Outcome LineEditor::applyKey(const Key& key) {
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
      return eraseGlyph(true);
    default:
      // Other control characters (Tab, Ctrl+letters) type nothing.
      if (static_cast<unsigned char>(character) < 0x20) return Outcome::kUnchanged;
      return type(key);
  }
}

LineEditor::Outcome LineEditor::type(std::string_view character) {
  // A mark takes no cell, so it has nothing to overwrite: it joins the glyph before the cursor.
  if (overwrite_ && cursor_ < text_.size() && !takesNoCell(character)) {
    const std::vector<Glyph> glyphs = glyphsOf(text_);
    const Glyph& under = glyphs[glyphAt(glyphs, cursor_)];
    if (text_.size() - under.size + character.size() > maxLength_) {
      ++refusals_;
      return Outcome::kRefused;
    }
    text_.replace(under.start, under.size, character);
    cursor_ = under.start + character.size();
    moveCursorToGlyphEdge();
    return Outcome::kEdited;
  }
  return insert(character);
}

LineEditor::Outcome LineEditor::insert(std::string_view bytes) {
  if (text_.size() + bytes.size() > maxLength_) {
    ++refusals_;
    return Outcome::kRefused;
  }
  text_.insert(cursor_, bytes);
  cursor_ += bytes.size();
  moveCursorToGlyphEdge();
  return Outcome::kEdited;
}

LineEditor::Outcome LineEditor::eraseGlyph(bool beforeCursor) {
  const std::vector<Glyph> glyphs = glyphsOf(text_);
  const std::size_t index = glyphAt(glyphs, cursor_);
  if (beforeCursor ? index == 0 : index == glyphs.size()) return Outcome::kUnchanged;
  const Glyph& glyph = glyphs[beforeCursor ? index - 1 : index];
  text_.erase(glyph.start, glyph.size);
  cursor_ = glyph.start;
  moveCursorToGlyphEdge();
  return Outcome::kEdited;
}

void LineEditor::moveCursorToGlyphEdge() {
  // Bytes typed or taken away can join their neighbours into one glyph, or part them; a cursor left
  // inside a glyph goes to its end. The end of the line is the end of a glyph.
  if (cursor_ >= text_.size()) return;
  for (const Glyph& glyph : glyphsOf(text_)) {
    if (glyph.start < cursor_ && cursor_ < glyph.start + glyph.size) {
      cursor_ = glyph.start + glyph.size;
      return;
    }
  }
}

LineEditor::Outcome LineEditor::edit(int scanCode) {
  const std::vector<Glyph> glyphs = glyphsOf(text_);
  const std::size_t index = glyphAt(glyphs, cursor_);
  switch (scanCode) {
    case kScanLeft:
      if (index == 0) return Outcome::kUnchanged;
      cursor_ = glyphs[index - 1].start;
      return Outcome::kEdited;
    case kScanRight:
      if (index == glyphs.size()) return Outcome::kUnchanged;
      cursor_ = glyphs[index].start + glyphs[index].size;
      return Outcome::kEdited;
    case kScanHome:
      cursor_ = 0;
      return Outcome::kEdited;
    case kScanEnd:
      cursor_ = text_.size();
      return Outcome::kEdited;
    case kScanDelete:
      return eraseGlyph(false);
    case kScanInsert:
      overwrite_ = !overwrite_;
      return Outcome::kEdited;
    default:
      return Outcome::kUnchanged;
  }
}

}  // namespace lumvane
