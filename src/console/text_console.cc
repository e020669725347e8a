#include "console/text_console.h"

namespace lumvane {

namespace {

constexpr char kEnterKey = '\r';
constexpr char kLineFeed = '\n';
// Keys thrown away during a pause before it ends anyway: a flood of input cannot make it endless.
constexpr int kPauseKeys = 4096;

}  // namespace

TextConsole::TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode, const Clock& clock)
    : mode_(mode),
      keyboard_(keyboard),
      clock_(clock),
      writes_(screen),
      out_(writes_),
      keys_(std::make_unique<KeyReader>(keyboard, false)),
      stream_(out_),
      terminal_(out_, mode),
      screen_(&stream_) {}

void TextConsole::setUp() {
  mode_.enter();
  const bool terminal = mode_.outputIsTerminal();
  interactive_ = terminal && mode_.inputIsTerminal();
  keys_ = std::make_unique<KeyReader>(keyboard_, mode_.inputIsTerminal());
  if (terminal) {
    terminal_.start();
    screen_ = &terminal_;
  } else {
    screen_ = &stream_;
  }
  // What came before set-up is news no longer: the screen starts blank.
  mode_.takeChanges();
}

void TextConsole::restore() noexcept {
  try {
    out_.flush();
  } catch (...) {
    // The screen is gone; what matters now is that the terminal gets its settings back.
  }
  mode_.leave();
  screen_ = &stream_;
  interactive_ = false;
}

bool TextConsole::catchUp(bool waiting) {
  if (!mode_.changed() && !(waiting && screen_->drawAgainDue())) return false;
  return screen_->catchUp(mode_.takeChanges(), waiting);
}

void TextConsole::endLine() {
  screen_->endLine();
  catchUp(false);
}

void TextConsole::writeEndedLine(const ScreenLine& line) {
  screen_->writeEndedLine(line);
  catchUp(false);
}

Key TextConsole::pollKey() {
  // Keys read already are taken one at a time, as a script's keys are. Asking the keyboard for more
  // costs a system call, which a listing makes no more often than a person could notice.
  if (!keyMayWait()) return {};
  if (!keys_->hasWaitingKeys()) {
    asked_ = true;
    askedAt_ = clock_.milliseconds();
    writes_.wrote = false;
  }
  return keys_->next(0);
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
  const std::int64_t deadline = clock_.milliseconds() + milliseconds;
  for (int key = 0; key < kPauseKeys; ++key) {
    const std::int64_t left = deadline - clock_.milliseconds();
    if (left <= 0) break;
    if (keys_->next(static_cast<int>(left)).empty()) return;
  }
  keys_->discardWaiting();
}

TypedLine TextConsole::finishLine(const LineEditor& editor, LineEnd end) {
  TypedLine line{editor.text(), end};
  screen_->endTyping(line.text, end);
  return line;
}

TypedLine TextConsole::readLine(std::size_t maxLength) {
  LineEditor editor(maxLength);
  screen_->beginTyping();
  const bool streamInput = !mode_.inputIsTerminal();
  // A paste beyond the limit is refused key by key; one beep says so for all the keys of one read.
  bool beeped = false;
  // One key per pass; the line ends at Enter, at Ctrl+C or when the input ends.
  for (;;) {
    if (!keys_->hasWaitingKeys()) {
      // The screen may be drawn again, maybe at another width, the line so far with it.
      catchUp(true);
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
      if (streamInput) return finishLine(editor, LineEnd::kTooLong);
      if (!beeped) screen_->beep();
      beeped = true;
    }
    screen_->showTyping(editor.text(), editor.cursor());
    if (inputEnded) return finishLine(editor, LineEnd::kEndOfInput);
    if (lineFeed || outcome == LineEditor::Outcome::kEnter) return finishLine(editor, LineEnd::kEnter);
    if (outcome == LineEditor::Outcome::kBreak) return finishLine(editor, LineEnd::kBreak);
  }
}

}  // namespace lumvane
