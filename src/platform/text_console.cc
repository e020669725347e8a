#include "platform/text_console.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "platform/terminal_codes.h"

namespace codes = terminal_codes;

namespace {

constexpr char kEnterKey = '\r';
constexpr char kLineFeed = '\n';

bool hasVisibleText(std::string_view piece) {
  return piece.find_first_not_of(' ') != std::string_view::npos;
}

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
static_assert([] {
  for (const int parameter : codes::kForegroundSgr) {
    if (parameter < 10 || parameter > 99) return false;
  }
  return true;
}(), "every colour parameter has two digits");

}  // namespace

TextConsole::TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode)
    : mode_(mode), keyboard_(keyboard), out_(screen), keys_(std::make_unique<KeyReader>(keyboard, false)) {}

void TextConsole::setUp() {
  mode_.enter();
  styled_ = mode_.outputIsTerminal();
  interactive_ = styled_ && mode_.inputIsTerminal();
  keys_ = std::make_unique<KeyReader>(keyboard_, mode_.inputIsTerminal());
  const int columns = mode_.columns();
  width_ = columns > 0 ? std::min<std::size_t>(kGridColumns, static_cast<std::size_t>(columns)) : kGridColumns;
  column_ = 0;
  currentColor_ = wantedColor_ = 15;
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
}

Key TextConsole::waitKey() {
  out_.flush();
  return keys_->next(-1);
}

void TextConsole::pauseAndDiscardKeys(int milliseconds) {
  out_.flush();
  ::poll(nullptr, 0, milliseconds);
  keys_->discardWaiting();
}

void TextConsole::emitCursorMove(int count, char direction) {
  if (count <= 0) return;
  std::string move(codes::kSgrStart);
  move += std::to_string(count);
  move += direction;
  emit(move);
}

void TextConsole::moveCursorTo(std::size_t cell) {
  const std::size_t fromRow = cursorCell_ / width_;
  const std::size_t toRow = cell / width_;
  if (fromRow > toRow) emitCursorMove(static_cast<int>(fromRow - toRow), codes::kCursorUp);
  if (toRow > fromRow) emitCursorMove(static_cast<int>(toRow - fromRow), codes::kCursorDown);
  emit("\r");
  emitCursorMove(static_cast<int>(cell % width_), codes::kCursorRight);
  cursorCell_ = cell;
}

void TextConsole::redraw(const LineEditor& editor) {
  moveCursorTo(lineStart_);
  const std::string& text = editor.text();
  std::size_t cell = lineStart_;
  // Rows are broken here rather than by the terminal, so a full last row leaves the cursor on the next.
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    ++cell;
    if (cell % width_ == 0) {
      emit(std::string_view(text).substr(runStart, i + 1 - runStart));
      emit(codes::kLineEnd);
      runStart = i + 1;
    }
  }
  emit(std::string_view(text).substr(runStart));
  cursorCell_ = cell;
  emit(codes::kEraseBelow);
  moveCursorTo(lineStart_ + editor.cursor());
}

TypedLine TextConsole::finishLine(const LineEditor& editor, LineEnd end) {
  TypedLine line{editor.text(), end};
  if (!styled_) {
    // Nothing was echoed while typing; the answer is shown as it stands.
    emit(line.text);
    if (end != LineEnd::kBreak) out_.append(kLineFeed);
    return line;
  }
  const std::size_t endCell = lineStart_ + line.text.size();
  moveCursorTo(endCell);
  // A line that filled its last row has already moved the cursor to the next one.
  const bool onFreshRow = !line.text.empty() && endCell % width_ == 0;
  column_ = endCell % width_;
  if (end != LineEnd::kBreak && !onFreshRow) newRow();
  return line;
}

TypedLine TextConsole::readLine(std::size_t maxLength) {
  LineEditor editor(maxLength);
  if (styled_) {
    applyColor();
    if (column_ >= width_) newRow();
    lineStart_ = cursorCell_ = column_;
  }
  const bool streamInput = !mode_.inputIsTerminal();
  // One key per pass; the line ends at Enter, at Ctrl+C or when the input ends.
  for (;;) {
    out_.flush();
    const Key key = keys_->next(-1);
    if (key.empty()) return finishLine(editor, LineEnd::kEndOfInput);
    if (key.size() == 1 && key[0] == kLineFeed) return finishLine(editor, LineEnd::kEnter);
    if (streamInput && key.size() == 1 && key[0] == kEnterKey) keys_->skipLineFeed();
    switch (editor.apply(key)) {
      case LineEditor::Outcome::kUnchanged:
        break;
      case LineEditor::Outcome::kRefused:
        if (styled_) emit(codes::kBeep);
        break;
      case LineEditor::Outcome::kEdited:
        if (!styled_) break;
        if (editor.cursor() == editor.text().size() && key.size() == 1 && cursorCell_ + 1 == lineStart_ + editor.cursor()) {
          // Typing at the end of the line: the character alone, no redraw.
          emit(key);
          ++cursorCell_;
          if (cursorCell_ % width_ == 0) emit(codes::kLineEnd);
        } else {
          redraw(editor);
        }
        break;
      case LineEditor::Outcome::kEnter:
        return finishLine(editor, LineEnd::kEnter);
      case LineEditor::Outcome::kBreak:
        return finishLine(editor, LineEnd::kBreak);
    }
  }
}
