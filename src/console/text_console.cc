#include "console/text_console.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "console/line_echo.h"
#include "console/terminal_codes.h"

namespace lumvane {

namespace codes = terminal_codes;

namespace {

constexpr char kEnterKey = '\r';
constexpr char kLineFeed = '\n';
// Keys thrown away during a pause before it ends anyway: a flood of input cannot make it endless.
constexpr int kPauseKeys = 4096;

bool hasVisibleText(std::string_view piece) { return piece.find_first_not_of(' ') != std::string_view::npos; }

// The sequence that sets each colour of the palette, made when the program is compiled.
constexpr std::size_t kColorSequenceSize = 5;
constexpr auto kColorSequences = [] {
  std::array<std::array<char, kColorSequenceSize>, 16> sequences{};
  for (std::size_t color = 0; color < sequences.size(); ++color) {
    const int parameter = codes::kForegroundSgr[color];
    sequences[color] = {codes::kSgrStart[0], codes::kSgrStart[1], static_cast<char>('0' + parameter / 10),
                        static_cast<char>('0' + parameter % 10), codes::kSgrEnd};
  }
  return sequences;
}();
static_assert(codes::kSgrStart.size() == 2, "a colour sequence is its start, two digits and its end");
static_assert(
    [] {
      for (const int parameter : codes::kForegroundSgr) {
        if (parameter < 10 || parameter > 99) return false;
      }
      return true;
    }(),
    "every colour parameter has two digits");

}  // namespace

TextConsole::TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode)
    : mode_(mode), keyboard_(keyboard), out_(screen), keys_(std::make_unique<KeyReader>(keyboard, false)) {}

void TextConsole::setUp() {
  mode_.enter();
  styled_ = mode_.outputIsTerminal();
  interactive_ = styled_ && mode_.inputIsTerminal();
  keys_ = std::make_unique<KeyReader>(keyboard_, mode_.inputIsTerminal());
  readSize();
  column_ = 0;
  currentColor_ = wantedColor_ = 15;
  // What came before set-up is news no longer: the screen starts blank.
  mode_.takeChanges();
}

void TextConsole::readSize() {
  const int columns = mode_.columns();
  width_ =
      columns > 0 ? std::min<std::size_t>(kGridColumns, static_cast<std::size_t>(columns)) : kGridColumns;
  // Plain output has no rows to draw again.
  if (!styled_) return;
  const int rows = mode_.rows();
  height_ = rows > 0 ? static_cast<std::size_t>(rows) : kUnknownHeightRows;
  // Each line takes a row at least, so this many fill the screen; more are kept for a taller window.
  constexpr std::size_t kSpareLines = 40;
  copy_.keep(height_ + kSpareLines);
}

bool TextConsole::catchUp(bool waiting) {
  if (!mode_.changed() && !(waiting && repaintDue_)) return false;
  const TerminalChanges changes = mode_.takeChanges();
  if (!styled_) return false;
  if (changes.resized || changes.takenAgain) readSize();
  if (changes.takenAgain) {
    // Taken again in the colours of set-up.
    currentColor_ = 15;
  } else if (!waiting) {
    // Between lines the rows that follow take the new width; the rest is drawn again at the next wait.
    repaintDue_ = repaintDue_ || changes.resized;
    return false;
  }
  repaint();
  return true;
}

void TextConsole::repaint() {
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
      if (span.color != currentColor_) {
        emit(std::string_view(kColorSequences[span.color & 15].data(), kColorSequenceSize));
        currentColor_ = span.color;
      }
      emit(span.text);
      column_ += span.cells;
    }
  }
}

void TextConsole::restore() noexcept {
  try {
    out_.flush();
  } catch (...) {
    // The screen is gone; what matters now is that the terminal gets its settings back.
  }
  mode_.leave();
  styled_ = false;
  interactive_ = false;
}

void TextConsole::applyColor() {
  if (wantedColor_ == currentColor_) return;
  emit(std::string_view(kColorSequences[wantedColor_ & 15].data(), kColorSequenceSize));
  currentColor_ = wantedColor_;
}

void TextConsole::newRow() {
  emit(codes::kLineEnd);
  column_ = 0;
}

void TextConsole::writeStyled(std::string_view piece) {
  if (piece.empty()) return;
  // A blank on black looks the same in every colour, so it needs no colour change.
  if (hasVisibleText(piece)) applyColor();
  if (column_ > 0 && column_ + piece.size() > width_) newRow();
  // Only dialogue text can be longer than a row; it is broken at the row's end.
  while (piece.size() > width_ - column_) {
    const std::size_t fits = width_ - column_;
    emit(piece.substr(0, fits));
    piece.remove_prefix(fits);
    newRow();
  }
  emit(piece);
  column_ += piece.size();
}

void TextConsole::writePieces(std::string_view text, const PieceEnd* ends, std::size_t count) {
  if (count == 0) return;
  if (!styled_) {
    out_.append(text);
  } else {
    copy_.add(text, ends, count, currentColor_);
    std::size_t start = 0;
    for (const PieceEnd* piece = ends; piece != ends + count; ++piece) {
      wantedColor_ = piece->color;
      writeStyled(text.substr(start, piece->end - start));
      start = piece->end;
    }
  }
  wantedColor_ = ends[count - 1].color;
}

void TextConsole::endLine() {
  if (!styled_) {
    out_.append(kLineFeed);
    return;
  }
  newRow();
  copy_.endLine();
  catchUp(false);
}

Key TextConsole::waitKey() {
  // Each pass waits for a key; one woken without a key first meets what happened to the terminal.
  for (;;) {
    catchUp(true);
    out_.flush();
    Key key = keys_->next(-1);
    if (!key.empty() || keys_->ended()) return key;
  }
}

void TextConsole::pauseAndDiscardKeys(int milliseconds) {
  out_.flush();
  // The pause is a wait for keys, each thrown away as it comes: the keyboard is the one wait that the
  // host gives. A wait that sees nothing more (the time is up, the input has ended, or the wait was cut
  // short) leaves nothing waiting.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (int key = 0; key < kPauseKeys; ++key) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) break;
    if (keys_->next(static_cast<int>(left)).empty()) return;
  }
  keys_->discardWaiting();
}

TypedLine TextConsole::finishLine(LineEcho& echo, const LineEditor& editor, LineEnd end) {
  TypedLine line{editor.text(), end};
  if (!styled_) {
    // Nothing was echoed while typing; the answer is shown as it stands.
    emit(line.text);
    if (end != LineEnd::kBreak) out_.append(kLineFeed);
    return line;
  }
  std::string moves;
  echo.moveToEnd(moves);
  emit(moves);
  // A line that filled its last row has already moved the cursor to the next one. An empty line
  // after a prompt that filled its own row still ends with a row of its own, as it always has.
  const std::size_t endCell = echo.endCell();
  const bool onFreshRow = endCell > echo.startCell() && endCell % width_ == 0;
  column_ = endCell % width_;
  copy_.add(line.text, typingColor_, currentColor_, true);
  if (end == LineEnd::kBreak) return line;
  if (!onFreshRow) newRow();
  copy_.endLine();
  return line;
}

void TextConsole::startTyping() {
  if (column_ >= width_) newRow();
}

TypedLine TextConsole::readLine(std::size_t maxLength) {
  LineEditor editor(maxLength);
  if (styled_) {
    applyColor();
    typingColor_ = currentColor_;
    startTyping();
  }
  LineEcho echo(width_, column_);
  const bool streamInput = !mode_.inputIsTerminal();
  // A paste beyond the limit is refused key by key; one beep says so for all the keys of one read.
  bool beeped = false;
  std::string shown;
  // One key per pass; the line ends at Enter, at Ctrl+C or when the input ends.
  for (;;) {
    if (!keys_->hasWaitingKeys()) {
      if (catchUp(true)) {
        // The screen was drawn again, maybe at another width: the line so far is shown anew after it.
        applyColor();
        startTyping();
        echo = LineEcho(width_, column_);
        shown.clear();
        echo.show(editor.text(), editor.cursor(), shown);
        emit(shown);
      }
      // The next key needs a read: what was typed so far is shown first.
      out_.flush();
      beeped = false;
    }
    const Key key = keys_->next(-1);
    // Woken without a key: the terminal changed, and the next pass meets it.
    if (key.empty() && !keys_->ended()) continue;
    const bool inputEnded = key.empty();
    const bool lineFeed = key.size() == 1 && key[0] == kLineFeed;
    if (streamInput && key.size() == 1 && key[0] == kEnterKey) keys_->skipLineFeed();
    const std::size_t refusals = editor.refusals();
    const LineEditor::Outcome outcome = inputEnded || lineFeed ? editor.flushPending() : editor.apply(key);
    if (editor.refusals() != refusals) {
      // From a script the line is not the person's to shorten: it is refused as a whole.
      if (streamInput) return finishLine(echo, editor, LineEnd::kTooLong);
      if (styled_ && !beeped) emit(codes::kBeep);
      beeped = true;
    }
    if (styled_) {
      shown.clear();
      echo.show(editor.text(), editor.cursor(), shown);
      emit(shown);
    }
    if (inputEnded) return finishLine(echo, editor, LineEnd::kEndOfInput);
    if (lineFeed || outcome == LineEditor::Outcome::kEnter) return finishLine(echo, editor, LineEnd::kEnter);
    if (outcome == LineEditor::Outcome::kBreak) return finishLine(echo, editor, LineEnd::kBreak);
  }
}

}  // namespace lumvane
