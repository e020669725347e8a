#include "platform/text_console.h"

#include <poll.h>

#include <algorithm>

#include "platform/line_echo.h"
#include "platform/terminal_codes.h"

namespace codes = terminal_codes;

namespace {

constexpr char kEnterKey = '\r';
constexpr char kLineFeed = '\n';

// Every foreground parameter has two digits, so every colour sequence has the same length.
constexpr bool allTwoDigits() {
  for (const int parameter : codes::kForegroundSgr) {
    if (parameter < 10 || parameter > 99) return false;
  }
  return true;
}
static_assert(allTwoDigits());
constexpr std::size_t kLongestColorSequence = codes::kSgrStart.size() + 2 + 1;

bool hasVisibleText(std::string_view piece) {
  return piece.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

TextConsole::TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode)
    : mode_(mode), keyboard_(keyboard), out_(screen), keys_(std::make_unique<KeyReader>(keyboard, false)) {
  for (std::size_t color = 0; color < colorSequences_.size(); ++color) {
    std::string& sequence = colorSequences_[color];
    sequence = codes::kSgrStart;
    sequence += std::to_string(codes::kForegroundSgr[color]);
    sequence += codes::kSgrEnd;
  }
}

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

void TextConsole::restore() {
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
  emit(colorSequences_[wantedColor_ & 15]);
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

void TextConsole::writeCodes(std::string_view bytes, const ColoredPiece* pieces) {
  if (bytes.empty()) return;
  constexpr std::size_t kCodesPerReserve = 256;
  const auto pieceOf = [pieces](char code) -> const ColoredPiece& { return pieces[static_cast<std::uint8_t>(code)]; };
  wantedColor_ = pieceOf(bytes.back()).color;
  const std::size_t count = bytes.size();
  if (!styled_) {
    // Plain output: the pieces one after another, the short ones copied straight into the buffer.
    std::size_t i = 0;
    while (i < count) {
      const std::size_t stop = i + std::min(count - i, kCodesPerReserve);
      char* at = out_.reserve((stop - i) * OutputBuffer::kShortPiece);
      for (; i < stop && pieceOf(bytes[i]).size <= OutputBuffer::kShortPiece; ++i) {
        const ColoredPiece& piece = pieceOf(bytes[i]);
        OutputBuffer::copyShort(at, piece.text, piece.size);
        at += piece.size;
      }
      out_.commit(at);
      if (i < stop) {
        out_.append(std::string_view(pieceOf(bytes[i]).text, pieceOf(bytes[i]).size));
        ++i;
      }
    }
    return;
  }
  // What writeStyled does, written straight into the buffer for pieces short enough to fit a row:
  // a colour change before visible text, a row break before a piece that does not fit.
  constexpr std::size_t kRoomPerPiece =
      kLongestColorSequence + codes::kLineEnd.size() + OutputBuffer::kShortPiece;
  const std::size_t shortPiece = std::min(OutputBuffer::kShortPiece, width_);
  const std::size_t width = width_;
  std::size_t i = 0;
  while (i < count) {
    const std::size_t stop = i + std::min(count - i, kCodesPerReserve);
    char* at = out_.reserve((stop - i) * kRoomPerPiece);
    std::size_t column = column_;
    int current = currentColor_;
    for (; i < stop; ++i) {
      const ColoredPiece& piece = pieceOf(bytes[i]);
      const std::size_t size = piece.size;
      if (size > shortPiece) break;
      if (size == 0) continue;
      if (piece.color != current && hasVisibleText(std::string_view(piece.text, size))) {
        const std::string& sequence = colorSequences_[piece.color & 15];
        OutputBuffer::copyShort(at, sequence.data(), sequence.size());
        at += sequence.size();
        current = piece.color;
      }
      if (column + size > width) {
        OutputBuffer::copyShort(at, codes::kLineEnd.data(), codes::kLineEnd.size());
        at += codes::kLineEnd.size();
        column = 0;
      }
      OutputBuffer::copyShort(at, piece.text, size);
      at += size;
      column += size;
    }
    out_.commit(at);
    column_ = column;
    currentColor_ = current;
    if (i < stop) {
      // A piece wider than the row, or than the short copy, takes the general way.
      const ColoredPiece& piece = pieceOf(bytes[i]);
      wantedColor_ = piece.color;
      writeStyled(std::string_view(piece.text, piece.size));
      wantedColor_ = pieceOf(bytes.back()).color;
      ++i;
    }
  }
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
