#include "platform/text_console.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "platform/line_echo.h"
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
  // A line that filled its last row has already moved the cursor to the next one.
  const std::size_t endCell = echo.endCell();
  const bool onFreshRow = endCell > echo.startCell() && endCell % width_ == 0;
  column_ = endCell % width_;
  if (end != LineEnd::kBreak && !onFreshRow) newRow();
  return line;
}

TypedLine TextConsole::readLine(std::size_t maxLength) {
  LineEditor editor(maxLength);
  if (styled_) {
    applyColor();
    if (column_ >= width_) newRow();
  }
  LineEcho echo(width_, column_);
  const bool streamInput = !mode_.inputIsTerminal();
  // A paste beyond the limit is refused key by key; one beep says so for all the keys of one read.
  bool beeped = false;
  std::string shown;
  // One key per pass; the line ends at Enter, at Ctrl+C or when the input ends.
  for (;;) {
    if (!keys_->hasWaitingKeys()) {
      // The next key needs a read: what was typed so far is shown first.
      out_.flush();
      beeped = false;
    }
    const Key key = keys_->next(-1);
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
