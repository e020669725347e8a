/// The screen and keyboard that the dialogue and the listing are shown on, each a small interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// Colours by their index in the 16-colour PC palette.
enum PcColor : int {
  kPcBlue = 1,
  kPcGreen = 2,
  kPcRed = 4,
  kPcBrightWhite = 15,
};

/// A stretch of a line shown in one colour; it ends where the next begins.
struct ColorRun {
  std::uint32_t end;
  int color;
};

/// A line's colour runs and the ends of its pieces, as offsets into its text. A piece is kept whole
/// at a row's end where it fits a row: the line number, a keyword, a mnemonic, each other character.
/// A blank needs no colour of its own, so a blank piece belongs to the run before it, and blanks at
/// the start to the first run: each run has visible text (but a line of blanks, whose only run they
/// are), and none has the colour of the run before it, so that every run after the first begins
/// with its colour. Kept from line to line, so that its room is made once.
class LinePieces {
 public:
  LinePieces() = default;
  /// A copy holds the ends itself, wherever the line's are, since it may outlive the line; so does
  /// one moved, which is copied.
  LinePieces(const LinePieces& other)
      : runs_(other.runs_),
        ends_(other.pieceEnds_, other.pieceEnds_ + other.pieceCount_),
        runCount_(other.runCount_),
        pieceEnds_(ends_.data()),
        pieceCount_(other.pieceCount_) {}
  LinePieces& operator=(const LinePieces& other) {
    if (this != &other) {
      runs_ = other.runs_;
      ends_.assign(other.pieceEnds_, other.pieceEnds_ + other.pieceCount_);
      runCount_ = other.runCount_;
      pieceEnds_ = ends_.data();
      pieceCount_ = other.pieceCount_;
    }
    return *this;
  }

  /// Forgets the last line and makes room for one of at most `pieces` pieces, and so as many runs.
  void start(std::size_t pieces) {
    if (ends_.size() < pieces) {
      ends_.resize(pieces);
      runs_.resize(pieces);
    }
    pieceEnds_ = ends_.data();
    pieceCount_ = 0;
    runCount_ = 0;
  }
  /// The room made, to be filled in order from its start; finish() tells how far.
  ColorRun* runRoom() { return runs_.data(); }
  std::uint32_t* pieceRoom() { return ends_.data(); }
  void finish(const ColorRun* runsEnd, const std::uint32_t* piecesEnd) {
    finish(runsEnd, ends_.data(), static_cast<std::size_t>(piecesEnd - ends_.data()));
  }
  /// The same, the pieces' `count` ends found elsewhere, where they stay as long as the line does.
  void finish(const ColorRun* runsEnd, const std::uint32_t* ends, std::size_t count) {
    runCount_ = static_cast<std::size_t>(runsEnd - runs_.data());
    pieceEnds_ = ends;
    pieceCount_ = count;
  }

  const ColorRun* runs() const { return runs_.data(); }
  std::size_t runCount() const { return runCount_; }
  const std::uint32_t* pieceEnds() const { return pieceEnds_; }
  std::size_t pieceCount() const { return pieceCount_; }

 private:
  std::vector<ColorRun> runs_;
  std::vector<std::uint32_t> ends_;
  std::size_t runCount_ = 0;
  const std::uint32_t* pieceEnds_ = nullptr;
  std::size_t pieceCount_ = 0;
};

/// A line as a listing hands it to a screen. A plain stream takes its text alone; a screen with
/// colours and rows asks for its runs and pieces, which are worked out only then.
class ScreenLine {
 public:
  virtual std::string_view text() const = 0;
  /// Puts the line's runs and pieces into `into`; the last run and the last piece end where the text
  /// does.
  virtual void piecesOf(LinePieces& into) const = 0;

 protected:
  ~ScreenLine() = default;
};

/// Rows of coloured text, 80 columns at most.
class Screen {
 public:
  virtual ~Screen() = default;

  virtual void setColor(int pcColor) = 0;
  /// Writes a piece of text without a line end; a piece that does not fit the row starts the next one.
  virtual void write(std::string_view piece) = 0;
  /// Writes a line without its line end, each piece as write would place it, each run in its colour;
  /// the last run's colour stays set.
  virtual void writeLine(const ScreenLine& line) = 0;
  virtual void endLine() = 0;
  /// writeLine, then colour 15 and endLine: a listing ends nearly every line so, and one call for
  /// all three lets a screen put the line end in with the line.
  virtual void writeEndedLine(const ScreenLine& line) {
    writeLine(line);
    setColor(kPcBrightWhite);
    endLine();
  }
  /// Sends out whatever output is held back.
  virtual void flush() = 0;
  /// True when every line's runs or pieces are asked for, so that a listing does well to have them
  /// kept as the text is written, rather than work them out again.
  virtual bool takesPieces() const { return false; }
};

/// A key as one character, or the character 0 and a PC scan code for function and cursor keys.
using Key = std::string;

/// How a typed line ended. kTooLong: a line from a script that does not fit the length asked for.
enum class LineEnd { kEnter, kBreak, kEndOfInput, kTooLong };

struct TypedLine {
  std::string text;
  LineEnd end = LineEnd::kEnter;
};

/// The keys typed, one at a time or as an edited line.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  /// The next waiting key without waiting for one; empty when none is waiting.
  virtual Key pollKey() = 0;
  /// False when pollKey would find no key now without asking the keyboard itself, which it asks
  /// only so often; a question far cheaper than a poll. True is always a safe answer.
  virtual bool keyMayWait() const { return true; }
  /// True once the input has ended and every key from it has been taken, so that no key can come
  /// again. False is always a safe answer: it only means asking for keys as before.
  virtual bool keysEnded() const { return false; }
  /// Waits for a key; empty once the input has ended.
  virtual Key waitKey() = 0;
  /// Reads one edited line of at most `maxLength` bytes, echoed as typed. On a terminal a character
  /// past the limit is refused with a beep; a longer line from a script ends as kTooLong.
  virtual TypedLine readLine(std::size_t maxLength) = 0;
  /// Waits `milliseconds`, then drops every key typed so far.
  virtual void pauseAndDiscardKeys(int milliseconds) = 0;
};

/// The screen and keyboard together, taken for the run and given back at its end.
class Console : public Screen, public Keyboard {
 public:
  /// Sets up the 80-column colour grid, cleared; throws RunError("Illegal function call") if it cannot.
  virtual void setUp() = 0;
  /// Puts the screen and keyboard back as they were; safe to call more than once.
  virtual void restore() noexcept = 0;
  /// True when the keyboard and the screen are both the console, neither redirected.
  virtual bool isInteractive() const = 0;
};

}  // namespace lumvane
