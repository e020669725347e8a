/// The console on a real or scripted terminal: the screen chosen at set-up, the line editor and keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/clock.h"
#include "console/console.h"
#include "console/console_screen.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/stream_screen.h"
#include "console/terminal_mode.h"
#include "console/terminal_screen.h"
#include "io/byte_sink.h"
#include "io/byte_source.h"
#include "io/output_buffer.h"

namespace lumvane {

/// Output that is a terminal gets the terminal screen, anything else the stream screen; the choice is
/// made once, at set-up, and everything shown goes to the screen chosen.
class TextConsole final : public Console {
 public:
  /// The grid is this wide, or narrower when the terminal is.
  static constexpr int kGridColumns = TerminalScreen::kGridColumns;
  /// Between lines the keyboard itself is asked at most this often, and after each write of the screen.
  static constexpr std::int64_t kPollIntervalMs = 10;

  TextConsole(ByteSink& screen, ByteSource& keyboard, TerminalMode& mode, const Clock& clock = steadyClock());

  void setUp() override;
  void restore() noexcept override;

  void setColor(int pcColor) override { screen_->setColor(pcColor); }
  void write(std::string_view piece) override { screen_->write(piece); }
  void writeLine(const ScreenLine& line) override { screen_->writeLine(line); }
  bool takesPieces() const override { return screen_->takesPieces(); }
  void endLine() override;
  void writeEndedLine(const ScreenLine& line) override;
  void flush() override { out_.flush(); }

  Key pollKey() override;
  /// The one rule by which pollKey asks the keyboard: when a key read already waits, at first,
  /// after output went out, and otherwise once kPollIntervalMs have gone by.
  bool keyMayWait() const override {
    return keys_->hasWaitingKeys() || !asked_ || writes_.wrote ||
           clock_.milliseconds() - askedAt_ >= kPollIntervalMs;
  }
  bool keysEnded() const override { return keys_->ended(); }
  Key waitKey() override;
  TypedLine readLine(std::size_t maxLength) override;

  bool isInteractive() const override { return interactive_; }
  void pauseAndDiscardKeys(int milliseconds) override;

 private:
  /// The screen's bytes on their way out, each write noted: what the person saw can have made them
  /// type a key.
  class NotedWrites final : public ByteSink {
   public:
    explicit NotedWrites(ByteSink& sink) : sink_(sink) {}
    void writeBytes(std::string_view bytes) override {
      sink_.writeBytes(bytes);
      wrote = true;
    }
    bool wrote = false;

   private:
    ByteSink& sink_;
  };

  TypedLine finishLine(const LineEditor& editor, LineEnd end);
  /// Meets what has happened to the terminal, when the console is about to wait (`waiting`) or
  /// between lines. True when the screen was drawn again.
  bool catchUp(bool waiting);

  TerminalMode& mode_;
  ByteSource& keyboard_;
  const Clock& clock_;
  NotedWrites writes_;
  OutputBuffer out_;
  std::unique_ptr<KeyReader> keys_;

  StreamScreen stream_;
  TerminalScreen terminal_;
  ConsoleScreen* screen_;
  bool interactive_ = false;

  // When the keyboard was last asked between lines, if it was.
  bool asked_ = false;
  std::int64_t askedAt_ = 0;
};

}  // namespace lumvane
