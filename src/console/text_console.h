/// The console on a real or scripted terminal: colours, the row grid, the line editor and keys.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/screen_copy.h"
#include "console/terminal_mode.h"
#include "io/byte_sink.h"
#include "io/byte_source.h"
#include "io/output_buffer.h"

namespace lumvane {

class LineEcho;

class TextConsole final : public Console {
 public:
  /// The grid is this wide, or narrower when the terminal is.
  static constexpr int kGridColumns = 80;
  /// The height taken when the terminal does not tell its own.
  static constexpr int kUnknownHeightRows = 24;

  TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode);

  void setUp() override;
  void restore() noexcept override;

  void setColor(int pcColor) override { wantedColor_ = pcColor; }
  void write(std::string_view piece) override {
    // Plain output, a file or a pipe, takes the piece as it is; only a terminal has rows and colours.
    if (styled_) {
      copy_.add(piece, wantedColor_, currentColor_);
      writeStyled(piece);
    } else {
      out_.append(piece);
    }
  }
  void endLine() override;
  bool showsPieces() const override { return styled_; }
  void writePieces(std::string_view text, const PieceEnd* ends, std::size_t count) override;

  Key pollKey() override { return keys_->next(0); }
  bool keysEnded() const override { return keys_->ended(); }
  Key waitKey() override;
  TypedLine readLine(std::size_t maxLength) override;

  bool isInteractive() const override { return interactive_; }
  void pauseAndDiscardKeys(int milliseconds) override;
  void flush() override { out_.flush(); }

 private:
  void writeStyled(std::string_view piece);
  void applyColor();
  void newRow();
  void emit(std::string_view bytes) { out_.append(bytes); }
  TypedLine finishLine(LineEcho& echo, const LineEditor& editor, LineEnd end);
  /// Where a typed line starts: after the prompt, or on the next row when the prompt filled its own.
  void startTyping();
  void readSize();
  /// Meets what has happened to the terminal. Taken again after a stop, the screen is drawn again at
  /// once; resized, the rows that follow take the new width, and the screen is drawn again when the
  /// console next waits (`waiting`: it is about to). True when the screen was drawn again.
  bool catchUp(bool waiting);
  /// Clears the screen and draws the rows in view from the copy, the cursor where the last one ends.
  void repaint();

  TerminalMode& mode_;
  ByteSource& keyboard_;
  OutputBuffer out_;
  std::unique_ptr<KeyReader> keys_;

  bool styled_ = false;
  bool interactive_ = false;
  std::size_t width_ = kGridColumns;
  std::size_t height_ = kUnknownHeightRows;
  std::size_t column_ = 0;
  int currentColor_ = 15;
  int wantedColor_ = 15;

  // What the rows in view show, on a terminal; and whether they are to be drawn again at the next wait
  // because the width changed since they were written.
  ScreenCopy copy_;
  bool repaintDue_ = false;

  // While a line is typed: the colour it is shown in.
  int typingColor_ = 15;
};

}  // namespace lumvane
