/// Tells whether standard input and output are the Windows console, and takes the console over for a run.
#pragma once

#include <windows.h>

#include "platform/terminal_mode.h"

/// A handle is the console when GetConsoleMode succeeds on it; pipes, files and devices are streams.
/// So far only stream mode is served: a run whose input or output is the console ends at set-up
/// with "Illegal function call", before its banner, as on a terminal that cannot be set up.
class Win32ConsoleMode : public TerminalMode {
 public:
  Win32ConsoleMode(HANDLE input, HANDLE output);
  Win32ConsoleMode(const Win32ConsoleMode&) = delete;
  Win32ConsoleMode& operator=(const Win32ConsoleMode&) = delete;

  void enter() override;
  void leave() noexcept override {}

  bool inputIsTerminal() const override { return inputConsole_; }
  bool outputIsTerminal() const override { return outputConsole_; }
  int columns() const override;

 private:
  HANDLE output_;
  bool inputConsole_;
  bool outputConsole_;
};
