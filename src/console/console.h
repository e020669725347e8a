/// The screen and keyboard that the dialogue and the listing are shown on, each a small interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumvane {

/// Colours by their index in the 16-colour PC palette.
enum PcColor : int {
  kPcBlue = 1,
  kPcGreen = 2,
  kPcRed = 4,
  kPcBrightWhite = 15,
};

/// Where a piece ends in a text of pieces laid end to end, and the colour it is shown in.
struct PieceEnd {
  std::uint32_t end;
  int color;
};

/// Rows of coloured text, 80 columns at most.
class Screen {
 public:
  virtual ~Screen() = default;

  virtual void setColor(int pcColor) = 0;
  /// Writes a piece of text without a line end; a piece that does not fit the row starts the next one.
  virtual void write(std::string_view piece) = 0;
  /// The pieces of `text`, piece i ending at ends[i].end, each as setColor and write would show it,
  /// in one call; the last piece's colour stays set.
  virtual void writePieces(std::string_view text, const PieceEnd* ends, std::size_t count) = 0;
  virtual void endLine() = 0;
  /// False for a plain stream, a file or a pipe, which takes text as it comes: no rows, no colours.
  virtual bool showsPieces() const = 0;
  /// Sends out whatever output is held back.
  virtual void flush() = 0;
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
