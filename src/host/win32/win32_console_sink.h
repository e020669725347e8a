/// Shows the terminal console's output on a Windows console screen buffer, through the console's own calls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "io/byte_sink.h"

namespace lumvane {

class StopSignal;
class Win32ConsoleMode;

/// The bytes are what the text console sends a terminal: UTF-8 text, CR, LF and BEL, and the few
/// sequences of terminal_codes.h (colours, cursor moves by rows and columns, cursor home, erasing the
/// screen or what lies below the cursor). Text goes to WriteConsoleW, colours become text attributes
/// (the PC's 16 colours by the same numbers) and the rest console calls, so the console's own screen
/// buffer holds what a terminal would show, on any Windows and under wine alike. A sequence or a
/// character may be split between writes. Other sequences are dropped; a byte that is not UTF-8 shows
/// as U+FFFD. Before the console is taken over, the text goes to the console's output handle. With
/// `signals`, nothing more is shown once a request to end the run has come.
class Win32ConsoleSink : public ByteSink {
 public:
  explicit Win32ConsoleSink(const Win32ConsoleMode& mode, const StopSignal* signals = nullptr)
      : mode_(mode), signals_(signals) {}

  void writeBytes(std::string_view bytes) override;

 private:
  enum class State { kText, kEscape, kSequence };

  void takeByte(char byte);
  void addText(char byte);
  void sendText();
  void runSequence(char final);
  void setColors();
  void moveCursor(int rows, int columns);
  void home();
  void erase(bool wholeScreen);

  const Win32ConsoleMode& mode_;
  const StopSignal* signals_;
  HANDLE screen_ = nullptr;
  State state_ = State::kText;
  std::string parameters_;
  std::u16string text_;
  // The bytes of a UTF-8 character not yet whole.
  std::string pending_;
  WORD attribute_ = 0x0F;
};

}  // namespace lumvane
