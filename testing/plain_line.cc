#include "testing/plain_line.h"

#include <cstdlib>

namespace lumvane {

namespace {

constexpr char kEsc = 0x1b;
// A sequence with more bytes than this between its start and its final byte is dropped whole.
constexpr std::size_t kLongestSequence = 16;

enum class Utf8 { kWhole, kStart, kNone };

// What `bytes` are as the bytes of one UTF-8 character, by the ranges of the standard: no overlong
// form, no surrogate, nothing past U+10FFFF.
Utf8 utf8Of(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead < 0x80) return bytes.size() == 1 ? Utf8::kWhole : Utf8::kNone;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (length == 0 || bytes.size() > length) return Utf8::kNone;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const unsigned next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return Utf8::kNone;
  }
  return bytes.size() == length ? Utf8::kWhole : Utf8::kStart;
}

}  // namespace

void PlainLine::feed(std::string_view bytes) {
  for (const char byte : bytes) feedByte(byte);
}

void PlainLine::timeOut() {
  if (state_ == State::kEscape) keys_.push_back(Key{Kind::kEsc, kEsc});
  state_ = State::kGround;
  sequence_.clear();
}

void PlainLine::feedByte(char byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else {
        // DEL is what many terminals send for Backspace.
        keys_.push_back(Key{Kind::kByte, byte == 0x7f ? '\b' : byte});
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kBracket;
        sequence_.clear();
      } else if (byte == 'O') {
        state_ = State::kSingleShift;
        sequence_.clear();
      } else if (byte == kEsc) {
        keys_.push_back(Key{Kind::kEsc, kEsc});
      } else {
        // Alt and a key: Esc, then the key.
        keys_.push_back(Key{Kind::kEsc, kEsc});
        state_ = State::kGround;
        feedByte(byte);
      }
      return;
    case State::kSingleShift:
      state_ = State::kGround;
      finishSequence(byte);
      return;
    case State::kBracket:
      // "ESC [ [" starts the Linux console's function keys rather than ending the sequence.
      if (byte >= 0x40 && byte <= 0x7e && !(byte == '[' && sequence_.empty())) {
        state_ = State::kGround;
        finishSequence(byte);
        sequence_.clear();
      } else if (sequence_.size() <= kLongestSequence) {
        sequence_ += byte;
      }
      return;
  }
}

void PlainLine::finishSequence(char final) {
  if (sequence_.size() > kLongestSequence) return;
  if (sequence_ == "[") {
    if (final >= 'A' && final <= 'E') keys_.push_back(Key{Kind::kOther, 0});
    return;
  }
  if (final == '~') {
    switch (std::atoi(sequence_.c_str())) {
      case 1:
      case 7:
        keys_.push_back(Key{Kind::kHome, 0});
        return;
      case 4:
      case 8:
        keys_.push_back(Key{Kind::kEnd, 0});
        return;
      case 2:
        keys_.push_back(Key{Kind::kInsert, 0});
        return;
      case 3:
        keys_.push_back(Key{Kind::kDelete, 0});
        return;
      // Page Up and Down, and the function keys F1 to F12.
      case 5:
      case 6:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
      case 17:
      case 18:
      case 19:
      case 20:
      case 21:
      case 23:
      case 24:
        keys_.push_back(Key{Kind::kOther, 0});
        return;
      default:
        return;
    }
  }
  switch (final) {
    case 'D':
      keys_.push_back(Key{Kind::kLeft, 0});
      return;
    case 'C':
      keys_.push_back(Key{Kind::kRight, 0});
      return;
    case 'H':
      keys_.push_back(Key{Kind::kHome, 0});
      return;
    case 'F':
      keys_.push_back(Key{Kind::kEnd, 0});
      return;
    // Up and Down, and F1 to F4.
    case 'A':
    case 'B':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      keys_.push_back(Key{Kind::kOther, 0});
      return;
    default:
      return;
  }
}

void PlainLine::applyKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  if (end_ != End::kNone) return;
  if (!held_.empty() && key.kind == Kind::kByte) {
    const std::string longer = held_ + key.byte;
    const Utf8 kind = utf8Of(longer);
    if (kind == Utf8::kWhole) {
      held_.clear();
      type(longer);
      return;
    }
    if (kind == Utf8::kStart) {
      held_ = longer;
      return;
    }
  }
  // Any other key first types the bytes held, as they came.
  typeHeldBytes();
  const std::size_t count = characters_.size();
  switch (key.kind) {
    case Kind::kByte:
      break;
    case Kind::kEsc:
      characters_.clear();
      cursor_ = 0;
      return;
    case Kind::kLeft:
      if (cursor_ == 0) return;
      --cursor_;
      while (cursor_ > 0 && isMark(cursor_)) --cursor_;
      return;
    case Kind::kRight:
      if (cursor_ == count) return;
      ++cursor_;
      while (cursor_ < count && isMark(cursor_)) ++cursor_;
      return;
    case Kind::kHome:
      cursor_ = 0;
      return;
    case Kind::kEnd:
      cursor_ = count;
      return;
    case Kind::kDelete: {
      if (cursor_ == count) return;
      std::size_t end = cursor_ + 1;
      while (end < count && isMark(end)) ++end;
      const std::size_t at = cursorByte();
      characters_.erase(characters_.begin() + static_cast<long>(cursor_),
                        characters_.begin() + static_cast<long>(end));
      split(at);
      return;
    }
    case Kind::kInsert:
      overwrite_ = !overwrite_;
      return;
    case Kind::kOther:
      return;
  }
  const char byte = key.byte;
  if (byte == '\r' || byte == '\n') {
    end_ = End::kEnter;
  } else if (byte == 0x03) {
    end_ = End::kBreak;
  } else if (byte == '\b') {
    if (cursor_ == 0) return;
    std::size_t start = cursor_ - 1;
    while (start > 0 && isMark(start)) --start;
    characters_.erase(characters_.begin() + static_cast<long>(start),
                      characters_.begin() + static_cast<long>(cursor_));
    cursor_ = start;
    split(cursorByte());
  } else if (static_cast<unsigned char>(byte) >= 0x80 && utf8Of(std::string(1, byte)) == Utf8::kStart) {
    held_ = std::string(1, byte);
  } else if (static_cast<unsigned char>(byte) >= 0x20) {
    // Other control characters type nothing.
    type(std::string(1, byte));
  }
}

void PlainLine::typeHeldBytes() {
  const std::string bytes = held_;
  held_.clear();
  // Each byte a character of its own, inserted even when overwriting; as many as fit.
  std::size_t taken = 0;
  const std::size_t length = text().size();
  while (taken < bytes.size() && length + taken < maxLength_) {
    characters_.insert(characters_.begin() + static_cast<long>(cursor_), std::string(1, bytes[taken]));
    ++cursor_;
    ++taken;
  }
  refusals_ += bytes.size() - taken;
  if (taken > 0) split(cursorByte());
}

void PlainLine::type(const std::string& character) {
  const std::size_t length = text().size();
  const bool mark = utf8Of(character) == Utf8::kWhole && cellsOf_(character) == 0;
  if (overwrite_ && cursor_ < characters_.size() && !mark) {
    std::size_t end = cursor_ + 1;
    while (end < characters_.size() && isMark(end)) ++end;
    std::size_t replaced = 0;
    for (std::size_t i = cursor_; i < end; ++i) replaced += characters_[i].size();
    if (length - replaced + character.size() > maxLength_) {
      ++refusals_;
      return;
    }
    characters_.erase(characters_.begin() + static_cast<long>(cursor_),
                      characters_.begin() + static_cast<long>(end));
  } else if (length + character.size() > maxLength_) {
    ++refusals_;
    return;
  }
  characters_.insert(characters_.begin() + static_cast<long>(cursor_), character);
  ++cursor_;
  split(cursorByte());
}

bool PlainLine::isMark(std::size_t index) const {
  const std::string& character = characters_[index];
  return utf8Of(character) == Utf8::kWhole && cellsOf_(character) == 0;
}

int PlainLine::cellsAt(std::size_t index) const {
  const std::string& character = characters_[index];
  if (utf8Of(character) != Utf8::kWhole) return 1;
  const int cells = cellsOf_(character);
  // A mark with nothing before it stands on a blank of its own.
  if (cells == 0 && index == 0) return 1;
  return cells < 0 ? 1 : cells;
}

void PlainLine::split(std::size_t cursorByte) {
  // Bytes typed apart can make one character once they stand side by side, and bytes parted can no
  // longer make one: the characters are read from the bytes again, and a cursor left inside a
  // character, or before a mark that joins the one before it, goes past it.
  const std::string bytes = text();
  characters_.clear();
  cursor_ = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t length = 1;
    for (std::size_t n = 4; n > 1; --n) {
      if (at + n <= bytes.size() && utf8Of(std::string_view(bytes).substr(at, n)) == Utf8::kWhole) {
        length = n;
        break;
      }
    }
    characters_.push_back(bytes.substr(at, length));
    at += length;
    if (at <= cursorByte) cursor_ = characters_.size();
  }
  if (cursor_ < characters_.size()) {
    // The cursor byte is inside the character at cursor_ when that one starts before it.
    std::size_t start = 0;
    for (std::size_t i = 0; i < cursor_; ++i) start += characters_[i].size();
    if (start < cursorByte) ++cursor_;
  }
  while (cursor_ > 0 && cursor_ < characters_.size() && isMark(cursor_)) ++cursor_;
}

std::string PlainLine::differenceFrom(const Editor& editor) const {
  const std::string line = text();
  if (editor.text != line || editor.cursor != cursorByte()) {
    return "the editor holds \"" + std::string(editor.text) + "\" with its cursor at byte " +
           std::to_string(editor.cursor) + ", the plain line \"" + line + "\" at byte " +
           std::to_string(cursorByte());
  }
  if (editor.cursorCells != cursorCells()) {
    return "the editor counts " + std::to_string(editor.cursorCells) +
           " cells before its cursor, the plain line " + std::to_string(cursorCells());
  }
  if (editor.refusals != refusals_) {
    return "the editor refused " + std::to_string(editor.refusals) + " characters, the plain line " +
           std::to_string(refusals_);
  }
  return "";
}

std::string PlainLine::text() const {
  std::string bytes;
  for (const std::string& character : characters_) bytes += character;
  return bytes;
}

std::size_t PlainLine::cursorByte() const {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < cursor_; ++i) bytes += characters_[i].size();
  return bytes;
}

std::size_t PlainLine::cursorCells() const {
  std::size_t cells = 0;
  for (std::size_t i = 0; i < cursor_; ++i) cells += static_cast<std::size_t>(cellsAt(i));
  return cells;
}

}  // namespace lumvane
