#include "console/terminal_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/row_layout.h"
#include "console/terminal_codes.h"

namespace lumvane {

namespace codes = terminal_codes;

namespace {

bool hasVisibleText(const char* at, const char* end) {
  while (at != end && *at == ' ') ++at;
  return at != end;
}

bool hasVisibleText(std::string_view text) { return hasVisibleText(text.data(), text.data() + text.size()); }

// The sequence that sets each colour of the palette, made when the program is compiled. Each stands at
// the start of a slot of eight bytes, so that a whole slot can be copied at once.
constexpr std::size_t kColorSequenceSize = 5;
constexpr std::size_t kColorSlotSize = 8;
constexpr auto kColorSequences = [] {
  std::array<std::array<char, kColorSlotSize>, 16> sequences{};
  for (std::size_t color = 0; color < sequences.size(); ++color) {
    const int parameter = codes::kForegroundSgr[color];
    sequences[color] = {codes::kSgrStart[0], codes::kSgrStart[1], static_cast<char>('0' + parameter / 10),
                        static_cast<char>('0' + parameter % 10), codes::kSgrEnd};
  }
  return sequences;
}();
// Text is copied a slot at a time when it fits one; the room it is copied into has a slot's spare
// bytes after it, and so has the place it comes from.
constexpr std::size_t kTextSlotSize = 16;

// A colour's sequence put at `out`, a whole slot copied, which costs no call; where the next byte goes.
char* putColor(char* out, int color) {
  std::memcpy(out, kColorSequences[color & 15].data(), kColorSlotSize);
  return out + kColorSequenceSize;
}

char* copyText(char* out, const char* from, std::size_t size) {
  if (size <= kTextSlotSize) {
    std::memcpy(out, from, kTextSlotSize);
  } else {
    std::memcpy(out, from, size);
  }
  return out + size;
}

static_assert(kColorSlotSize <= kTextSlotSize, "a colour's slot fits the room kept for a text slot");
static_assert(kTextSlotSize <= ScreenCopy::kRoomAfterText,
              "a text slot can be read at the end of a line's copy");
static_assert(codes::kSgrStart.size() == 2, "a colour sequence is its start, two digits and its end");
static_assert(
    [] {
      for (const int parameter : codes::kForegroundSgr) {
        if (parameter < 10 || parameter > 99) return false;
      }
      return true;
    }(),
    "every colour parameter has two digits");

// The runs from `run` on of a line's text at `bytes`, each but the first after its colour, a row end
// before each of the breaks (offsets in order); where the next byte goes. A row ends inside a run only
// where a piece moved on; one that ends where a run begins comes after that run's colour.
char* putRuns(char* out, const char* bytes, const ColorRun* run, const ColorRun* lastRun,
              const std::uint32_t* nextBreak, const std::uint32_t* lastBreak) {
  const char* from = bytes;
  for (;;) {
    const char* const to = bytes + run->end;
    for (; nextBreak != lastBreak && bytes + *nextBreak < to; ++nextBreak) {
      const char* const rowStart = bytes + *nextBreak;
      out = copyText(out, from, static_cast<std::size_t>(rowStart - from));
      std::memcpy(out, codes::kLineEnd.data(), codes::kLineEnd.size());
      out += codes::kLineEnd.size();
      from = rowStart;
    }
    out = copyText(out, from, static_cast<std::size_t>(to - from));
    from = to;
    if (++run == lastRun) return out;
    out = putColor(out, run->color);
  }
}

}  // namespace

void TerminalScreen::start() {
  readSize();
  column_ = 0;
  currentColor_ = wantedColor_ = kPcBrightWhite;
}

void TerminalScreen::readSize() {
  const int columns = mode_.columns();
  width_ =
      columns > 0 ? std::min<std::size_t>(kGridColumns, static_cast<std::size_t>(columns)) : kGridColumns;
  const int rows = mode_.rows();
  height_ = rows > 0 ? static_cast<std::size_t>(rows) : kUnknownHeightRows;
  // Each line takes a row at least, so this many fill the screen; more are kept for a taller window.
  constexpr std::size_t kSpareLines = 40;
  copy_.keep(height_ + kSpareLines);
}

bool TerminalScreen::catchUp(const TerminalChanges& changes, bool waiting) {
  if (changes.resized || changes.takenAgain) readSize();
  if (changes.takenAgain) {
    // Taken again in the colours of set-up.
    currentColor_ = kPcBrightWhite;
  } else if (!waiting) {
    // Between lines the rows that follow take the new width; the rest is drawn again at the next wait.
    repaintDue_ = repaintDue_ || changes.resized;
    return false;
  }
  repaint();
  return true;
}

void TerminalScreen::repaint() {
  repaintDue_ = false;
  // What is held back is in the copy; written now it would only be cleared.
  out_.discard();
  emit(codes::kClearScreen);
  emit(codes::kCursorHome);
  const std::vector<ScreenCopy::Row> rows = copy_.rows(width_, height_);
  column_ = 0;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row > 0) newRow();
    for (const ScreenCopy::Span& span : rows[row]) {
      if (span.color != currentColor_) sendColor(span.color);
      emit(span.text);
      column_ += span.cells;
    }
  }
  if (!echo_) return;
  // The line being typed is shown anew after the rows, maybe at another width.
  applyColor();
  startTypingRow();
  echo_.emplace(width_, column_);
  echoBytes_.clear();
  echo_->show(typed_, typedCursor_, echoBytes_);
  emit(echoBytes_);
}

void TerminalScreen::applyColor() {
  if (wantedColor_ != currentColor_) sendColor(wantedColor_);
}

void TerminalScreen::sendColor(int color) {
  out_.commit(putColor(out_.reserve(kColorSlotSize), color));
  currentColor_ = color;
}

void TerminalScreen::emitRowEnd() {
  char* const at = out_.reserve(codes::kLineEnd.size());
  std::memcpy(at, codes::kLineEnd.data(), codes::kLineEnd.size());
  out_.commit(at + codes::kLineEnd.size());
}

void TerminalScreen::newRow() {
  emitRowEnd();
  column_ = 0;
}

void TerminalScreen::placePieces(const std::uint32_t* ends, std::size_t count) {
  breaks_.clear();
  if (count == 0) return;
  // Most lines fit the rest of their row, which no piece can then leave.
  if (column_ + ends[count - 1] <= width_) {
    column_ += ends[count - 1];
    return;
  }
  RowLayout rows(width_, column_);
  rows.placePieces(ends, count, 0, [this](std::uint32_t at) { breaks_.push_back(at); });
  column_ = rows.column();
}

void TerminalScreen::emitBroken(std::string_view text) {
  std::size_t start = 0;
  for (const std::uint32_t at : breaks_) {
    emit(text.substr(start, at - start));
    emitRowEnd();
    start = at;
  }
  emit(text.substr(start));
}

void TerminalScreen::write(std::string_view piece) {
  copy_.add(piece, wantedColor_, currentColor_);
  if (piece.empty()) return;
  // A blank on black looks the same in every colour, so it needs no colour change.
  if (hasVisibleText(piece)) applyColor();
  const auto end = static_cast<std::uint32_t>(piece.size());
  placePieces(&end, 1);
  emitBroken(piece);
}

void TerminalScreen::writeRows(const ScreenLine& line, bool ended) {
  line.piecesOf(pieces_);
  const std::size_t runCount = pieces_.runCount();
  if (runCount == 0) {
    if (ended) {
      setColor(kPcBrightWhite);
      endLine();
    }
    return;
  }
  const std::string_view text = line.text();
  // The copy keeps the text with a slot's room after it, so the runs are copied from there.
  const char* const bytes = copy_.add(text, pieces_, currentColor_);
  // Most lines fit the rest of their row, which no piece can then leave.
  if (column_ + text.size() <= width_) {
    breaks_.clear();
    column_ += text.size();
  } else {
    placePieces(pieces_.pieceEnds(), pieces_.pieceCount());
  }
  // The line goes into the buffer in one go, its line end with it when it has one: each run whole,
  // its colour first, but where a row ends inside it. Most runs are short, and a copy of a fixed size
  // costs far less than a call: a colour's whole slot is copied, and a short run's text as a whole
  // slot, the next bytes going over the spare ones.
  char* out = out_.reserve(text.size() + runCount * kColorSequenceSize +
                           (breaks_.size() + 1) * codes::kLineEnd.size() + kTextSlotSize);
  const ColorRun* run = pieces_.runs();
  const ColorRun* const lastRun = run + runCount;
  // Only the first run can be in the colour in force, or all blanks; each run after it has visible
  // text in a colour other than the one before it, which it is given as it begins.
  if (run->color != currentColor_ && hasVisibleText(bytes, bytes + run->end)) {
    out = putColor(out, run->color);
    currentColor_ = run->color;
  }
  out = putRuns(out, bytes, run, lastRun, breaks_.data(), breaks_.data() + breaks_.size());
  if (runCount > 1) currentColor_ = lastRun[-1].color;
  if (!ended) {
    out_.commit(out);
    wantedColor_ = lastRun[-1].color;
    return;
  }
  std::memcpy(out, codes::kLineEnd.data(), codes::kLineEnd.size());
  out_.commit(out + codes::kLineEnd.size());
  column_ = 0;
  copy_.endLine();
  wantedColor_ = kPcBrightWhite;
}

void TerminalScreen::endLine() {
  newRow();
  copy_.endLine();
}

void TerminalScreen::startTypingRow() {
  if (column_ >= width_) newRow();
}

void TerminalScreen::beginTyping() {
  applyColor();
  typingColor_ = currentColor_;
  startTypingRow();
  echo_.emplace(width_, column_);
  typed_.clear();
  typedCursor_ = 0;
}

void TerminalScreen::showTyping(std::string_view text, std::size_t cursor) {
  echoBytes_.clear();
  echo_->show(text, cursor, echoBytes_);
  emit(echoBytes_);
  typed_.assign(text);
  typedCursor_ = cursor;
}

void TerminalScreen::beep() { emit(codes::kBeep); }

void TerminalScreen::endTyping(std::string_view text, LineEnd end) {
  echoBytes_.clear();
  echo_->moveToEnd(echoBytes_);
  emit(echoBytes_);
  // A line that filled its last row has already moved the cursor to the next one. An empty line
  // after a prompt that filled its own row still ends with a row of its own, as it always has.
  const std::size_t endCell = echo_->endCell();
  const bool onFreshRow = endCell > echo_->startCell() && endCell % width_ == 0;
  column_ = endCell % width_;
  echo_.reset();
  copy_.add(text, typingColor_, currentColor_, true);
  if (end == LineEnd::kBreak) return;
  if (!onFreshRow) newRow();
  copy_.endLine();
}

}  // namespace lumvane
