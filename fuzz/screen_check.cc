/*
 * Bytes sent to a terminal are played onto a grid of cells, and whatever breaks the rules is noted
 * as a fault while the play goes on. The play loop splits the stream into escape sequences,
 * control bytes and characters; escapes move the cursor or erase, and characters are written at
 * the cursor. All of them share the cursor, the pending-wrap flag and the place of the last
 * character, which a combining mark needs.
 */
#include "screen_check.h"

#include <cstdio>

#include "platform/char_width.h"
#include "platform/utf8_char.h"

namespace {

// Enough faults to tell what went wrong; past this a broken stream would only repeat itself.
constexpr std::size_t kMaxFaults = 16;

std::string hexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

}  // namespace

// Makes the missing rows down to `row`. Growing rows_ may move the rows, so a reference from an
// earlier call must not be kept across a call for a lower row.
std::vector<ScreenCheck::Cell>& ScreenCheck::rowAt(std::size_t row) {
  while (rows_.size() <= row) rows_.emplace_back(width_);
  return rows_[row];
}

std::string ScreenCheck::cell(std::size_t row, std::size_t column) const {
  // Rows not made yet and columns past the width read as blank, so a caller may ask for any place.
  if (row >= rows_.size() || column >= width_) return " ";
  const Cell& c = rows_[row][column];
  return c.rightHalf ? std::string() : c.text;
}

bool ScreenCheck::cellIs(std::size_t row, std::size_t column, std::string_view text) const {
  if (row >= rows_.size() || column >= width_) return text == " ";
  const Cell& c = rows_[row][column];
  return c.rightHalf ? text.empty() : c.text == text;
}

bool ScreenCheck::isRightHalf(std::size_t row, std::size_t column) const {
  return row < rows_.size() && column < width_ && rows_[row][column].rightHalf;
}

void ScreenCheck::fault(std::string text) {
  if (faults_.size() < kMaxFaults) faults_.push_back(std::move(text));
}

void ScreenCheck::clearWide(std::size_t row, std::size_t column) {
  // Writing over either half of a wide character blanks the whole of it, as terminals do.
  std::vector<Cell>& cells = rowAt(row);
  // Both tests read this cell's flag, so it is reset last. With a wide character in columns 3 and
  // 4, clearing 4 blanks 3, and clearing 3 blanks 4.
  if (cells[column].rightHalf && column > 0) cells[column - 1] = Cell();
  if (!cells[column].rightHalf && column + 1 < width_ && cells[column + 1].rightHalf) cells[column + 1] = Cell();
  cells[column] = Cell();
}

void ScreenCheck::put(std::string_view character, int width) {
  if (width == 0) {
    if (!afterCharacter_) {
      fault("a combining mark with no character just before it");
      return;
    }
    // The mark joins the cell last written, not the cursor's, which has usually moved on.
    rowAt(lastRow_)[lastColumn_].text += character;
    return;
  }
  // After the fault the wrap is carried out all the same, so that later text lands where a
  // wrapping terminal would put it.
  if (wrapPending_) {
    fault("text relied on the terminal's own wrap");
    ++row_;
    column_ = 0;
    wrapPending_ = false;
  }
  const std::size_t cells = static_cast<std::size_t>(width);
  // At width 80 a wide character in column 79 would need column 80. Nothing is written and the
  // cursor stays.
  if (column_ + cells > width_) {
    fault("a wide character crosses the row's end");
    afterCharacter_ = false;
    return;
  }
  // Every target cell is cleared before the write: a wide character put at 3 over one at 4 and 5
  // must also blank 5.
  for (std::size_t i = 0; i < cells; ++i) clearWide(row_, column_ + i);
  std::vector<Cell>& row = rowAt(row_);
  row[column_].text = std::string(character);
  if (cells == 2) {
    row[column_ + 1].text.clear();
    row[column_ + 1].rightHalf = true;
  }
  lastRow_ = row_;
  lastColumn_ = column_;
  afterCharacter_ = true;
  column_ += cells;
  // At width 80, writing column 79 leaves the cursor on 79 with the wrap pending, so column_ stays
  // a valid index.
  if (column_ == width_) {
    column_ = width_ - 1;
    wrapPending_ = true;
  }
}

// Returns the index of the last byte used, and play() steps past it. For an escape without "["
// that is the escape itself, so the next byte is played as ordinary text.
std::size_t ScreenCheck::escape(std::string_view bytes, std::size_t start) {
  std::size_t i = start + 1;
  if (i >= bytes.size() || bytes[i] != '[') {
    fault("an escape that is no control sequence");
    return start;
  }
  std::string parameters;
  for (++i; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
    parameters += bytes[i];
  }
  if (i >= bytes.size()) {
    fault("an unfinished control sequence");
    return i;
  }
  std::size_t count = 0;
  for (const char digit : parameters) count = digit == ';' ? count : count * 10 + static_cast<std::size_t>(digit - '0');
  if (parameters.empty()) count = 1;
  const char final = bytes[i];
  const bool single = parameters.find(';') == std::string::npos;
  if (final != 'm' && !single) fault(std::string("parameters ") + parameters + " for " + final);
  switch (final) {
    case 'A':
      // row_ is unsigned, so the count is cut before the subtraction: up 3 from row 1 ends on row
      // 0.
      if (count > row_) {
        fault("the cursor went above the first row");
        count = row_;
      }
      row_ -= count;
      wrapPending_ = false;
      break;
    case 'B':
      row_ += count;
      wrapPending_ = false;
      break;
    case 'C':
      // Stops at the last column without a fault: at width 80, right 5 from column 78 gives 79.
      column_ = column_ + count >= width_ ? width_ - 1 : column_ + count;
      wrapPending_ = false;
      break;
    case 'J':
      if (!parameters.empty() && parameters != "0") fault("erase " + parameters);
      // Clears from the cursor to the row's end, then the rows below, which stay in rows_ as
      // blanks.
      for (std::size_t c = column_; c < width_; ++c) clearWide(row_, c);
      for (std::size_t r = row_ + 1; r < rows_.size(); ++r) rows_[r].assign(width_, Cell());
      break;
    case 'm':
      break;
    default:
      fault(std::string("a control sequence ending in ") + final);
  }
  return i;
}

// The cursor carries over between calls but a half-read escape does not, so each call must hold
// whole sequences.
void ScreenCheck::play(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      afterCharacter_ = false;
      i = escape(bytes, i) + 1;
      continue;
    }
    if (byte == '\r' || byte == '\n' || byte == '\a') {
      afterCharacter_ = false;
      if (byte == '\r') column_ = 0;
      if (byte == '\n') ++row_;
      if (byte == '\a') ++beeps_;
      // LF keeps the column, and the bell leaves a pending wrap as it was.
      if (byte != '\a') wrapPending_ = false;
      ++i;
      continue;
    }
    const Utf8Char character = decodeUtf8(bytes.substr(i));
    const int width = character.valid ? charWidth(character.codePoint) : kUnprintable;
    if (width == kUnprintable) {
      fault("byte " + hexByte(byte) + " sent as it is");
      afterCharacter_ = false;
      ++i;
      continue;
    }
    put(bytes.substr(i, character.size), width);
    i += character.size;
  }
}
