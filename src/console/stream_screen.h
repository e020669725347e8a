/// The screen as a plain stream, a file or a pipe, takes it: text as it comes, no rows, no colours.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console_screen.h"
#include "io/output_buffer.h"

namespace lumvane {

/// Every line end is a line feed. Nothing is echoed while a line is typed: the answer is shown once,
/// as it stands, when it has been read.
class StreamScreen final : public ConsoleScreen {
 public:
  explicit StreamScreen(OutputBuffer& out) : out_(out) {}

  void setColor(int) override {}
  void write(std::string_view piece) override { out_.append(piece); }
  void writeLine(const ScreenLine& line) override { out_.append(line.text()); }
  void endLine() override { out_.append('\n'); }
  void flush() override { out_.flush(); }

  void beginTyping() override {}
  void showTyping(std::string_view, std::size_t) override {}
  void beep() override {}
  void endTyping(std::string_view text, LineEnd end) override {
    out_.append(text);
    if (end != LineEnd::kBreak) out_.append('\n');
  }

  bool drawAgainDue() const override { return false; }
  bool catchUp(const TerminalChanges&, bool) override { return false; }

 private:
  OutputBuffer& out_;
};

}  // namespace lumvane
