/// The screen on a terminal: colours by escape sequences, rows laid out by the program, a copy of the
/// rows in view for drawing them again, and the echo of a line being typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_screen.h"
#include "console/line_echo.h"
#include "console/screen_copy.h"
#include "console/terminal_mode.h"
#include "io/output_buffer.h"

namespace lumvane {

/// The terminal's own wrap is never used: a row is ended by the screen, which knows where each piece
/// of the listing and the dialogue goes (see RowLayout). A colour is sent only before visible text that
/// needs another, so a listing line costs one sequence for each of its colour runs.
class TerminalScreen final : public ConsoleScreen {
 public:
  /// The grid is this wide, or narrower when the terminal is.
  static constexpr int kGridColumns = 80;
  /// The height taken when the terminal does not tell its own.
  static constexpr int kUnknownHeightRows = 24;

  TerminalScreen(OutputBuffer& out, TerminalMode& mode) : out_(out), mode_(mode) {}

  /// Starts on a screen that set-up has just cleared: the cursor at the top left, bright white.
  void start();

  void setColor(int pcColor) override { wantedColor_ = pcColor; }
  void write(std::string_view piece) override;
  void writeLine(const ScreenLine& line) override { writeRows(line, false); }
  void endLine() override;
  /// The row end goes into the buffer with the line.
  void writeEndedLine(const ScreenLine& line) override { writeRows(line, true); }
  void flush() override { out_.flush(); }
  bool takesPieces() const override { return true; }

  void beginTyping() override;
  void showTyping(std::string_view text, std::size_t cursor) override;
  void beep() override;
  void endTyping(std::string_view text, LineEnd end) override;

  bool drawAgainDue() const override { return repaintDue_; }
  /// Taken again after a stop, the screen is drawn again at once; resized, the rows that follow take
  /// the new width, and the screen is drawn again when the console next waits.
  bool catchUp(const TerminalChanges& changes, bool waiting) override;

 private:
  void readSize();
  void applyColor();
  void sendColor(int color);
  /// writeLine, and with `ended` writeEndedLine.
  void writeRows(const ScreenLine& line, bool ended);
  /// The bytes that end a row, the column left as it is.
  void emitRowEnd();
  void newRow();
  void emit(std::string_view bytes) { out_.append(bytes); }
  /// `text` with a row end before each of `breaks_`, offsets into it in order.
  void emitBroken(std::string_view text);
  /// The offsets into a text of pieces ending at `ends` where rows begin, into breaks_, as the pieces
  /// are placed from the current column; the column moves past them.
  void placePieces(const std::uint32_t* ends, std::size_t count);
  /// Where a typed line starts: after the prompt, or on the next row when the prompt filled its own.
  void startTypingRow();
  /// Clears the screen and draws the rows in view from the copy, the cursor where the last one ends,
  /// then the line being typed, if one is.
  void repaint();

  OutputBuffer& out_;
  TerminalMode& mode_;

  std::size_t width_ = kGridColumns;
  std::size_t height_ = kUnknownHeightRows;
  std::size_t column_ = 0;
  int currentColor_ = kPcBrightWhite;
  int wantedColor_ = kPcBrightWhite;

  // What the rows in view show; and whether they are to be drawn again at the next wait because the
  // width changed since they were written.
  ScreenCopy copy_;
  bool repaintDue_ = false;

  // Kept from line to line, so that their room is made once: the line's runs and pieces, and the
  // offsets in it where rows begin.
  LinePieces pieces_;
  std::vector<std::uint32_t> breaks_;

  // While a line is typed: its echo, the colour it is shown in, and what it last showed.
  std::optional<LineEcho> echo_;
  int typingColor_ = kPcBrightWhite;
  std::string typed_;
  std::size_t typedCursor_ = 0;
  std::string echoBytes_;
};

}  // namespace lumvane
