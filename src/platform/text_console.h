/// The console on a real or scripted terminal: colours, the row grid, the line editor and keys.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/byte_source.h"
#include "platform/console.h"
#include "platform/key_reader.h"
#include "platform/line_editor.h"
#include "platform/output_buffer.h"
#include "platform/terminal_mode.h"

class LineEcho;

class TextConsole final : public Console {
 public:
  /// The grid is this wide, or narrower when the terminal is.
  static constexpr int kGridColumns = 80;

  TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode);

  void setUp() override;
  void restore() noexcept override;

  void setColor(int pcColor) override { wantedColor_ = pcColor; }
  void write(std::string_view piece) override {
    // Plain output, a file or a pipe, takes the piece as it is; only a terminal has rows and colours.
    if (styled_) {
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

  TerminalMode& mode_;
  ByteSource& keyboard_;
  OutputBuffer out_;
  std::unique_ptr<KeyReader> keys_;

  bool styled_ = false;
  bool interactive_ = false;
  std::size_t width_ = kGridColumns;
  std::size_t column_ = 0;
  int currentColor_ = 15;
  int wantedColor_ = 15;
};
