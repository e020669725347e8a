/// The screen and keyboard that the dialogue and the listing are shown on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Colours by their index in the 16-colour PC palette.
enum PcColor : int {
  kPcBlue = 1,
  kPcGreen = 2,
  kPcRed = 4,
  kPcBrightWhite = 15,
};

/// A key as one character, or the character 0 and a PC scan code for function and cursor keys.
using Key = std::string;

/// How a typed line ended. kTooLong: a line from a script that does not fit the length asked for.
enum class LineEnd { kEnter, kBreak, kEndOfInput, kTooLong };

struct TypedLine {
  std::string text;
  LineEnd end = LineEnd::kEnter;
};

/// A piece of text and the colour it is shown in; `text` holds `size` bytes.
struct ColoredPiece {
  const char* text = "";
  std::uint32_t size = 0;
  int color = kPcBrightWhite;
};

class Console {
 public:
  virtual ~Console() = default;

  /// Sets up the 80-column colour grid, cleared; throws RunError("Illegal function call") if it cannot.
  virtual void setUp() = 0;
  /// Puts the screen and keyboard back as they were; safe to call more than once.
  virtual void restore() = 0;

  virtual void setColor(int pcColor) = 0;
  /// Writes a piece of text without a line end; a piece that does not fit the row starts the next one.
  virtual void write(std::string_view piece) = 0;
  virtual void endLine() = 0;
  /// Shows each byte of `codes` as its piece in `pieces`, a table of 256, one after another, each
  /// as setColor with the piece's colour and then write would; the last piece's colour stays set.
  /// One call stands for many, so that a run of listing text costs one call, not one a character.
  virtual void writeCodes(std::string_view codes, const ColoredPiece* pieces);

  /// The next waiting key without waiting for one; empty when none is waiting.
  virtual Key pollKey() = 0;
  /// Waits for a key; empty once the input has ended.
  virtual Key waitKey() = 0;
  /// Reads one edited line of at most `maxLength` bytes, echoed as typed. On a terminal a character
  /// past the limit is refused with a beep; a longer line from a script ends as kTooLong.
  virtual TypedLine readLine(std::size_t maxLength) = 0;

  /// True when the keyboard and the screen are both the console, neither redirected.
  virtual bool isInteractive() const = 0;
  /// Waits `milliseconds`, then drops every key typed so far.
  virtual void pauseAndDiscardKeys(int milliseconds) = 0;
  /// Sends out whatever output is held back.
  virtual void flush() = 0;
};
