/// Tells whether standard input and output are the Windows console, and takes the console over for a run.
#pragma once

#include <windows.h>

#include <atomic>

#include "console/terminal_mode.h"

namespace lumvane {

/// A handle is the console when GetConsoleMode succeeds on it; pipes, files and devices are streams.
/// Taken over, the console's keyboard is read raw (no line input, no echo, no processed input, window
/// size events on) and the run shows on a screen buffer of its own, as large as the window, 16 colours
/// on black, that breaks no row by itself: the user's screen buffer and the input modes come back as
/// they were. One per process: `leave` runs from the destructor, at exit, on an unhandled exception or
/// std::terminate, and from the console's close, logoff and shutdown events (through SignalWatch),
/// whichever comes first; the later ones find nothing left to do.
class Win32ConsoleMode : public TerminalMode {
 public:
  Win32ConsoleMode(HANDLE input, HANDLE output);
  ~Win32ConsoleMode() noexcept override;
  Win32ConsoleMode(const Win32ConsoleMode&) = delete;
  Win32ConsoleMode& operator=(const Win32ConsoleMode&) = delete;

  void enter() override;
  void leave() noexcept override;

  bool inputIsTerminal() const override { return inputConsole_; }
  bool outputIsTerminal() const override { return outputConsole_; }
  /// The width of the window onto the screen buffer shown.
  int columns() const override;
  /// The height of that window.
  int rows() const override;

  /// A window size event since the last call: the screen is to take the window's new size.
  TerminalChanges takeChanges() noexcept override {
    TerminalChanges changes;
    changes.resized = takeResize();
    return changes;
  }
  bool changed() const noexcept override { return resized_; }

  /// Where the screen is written: the run's own buffer once it is made (out of sight after `leave`),
  /// the output handle before that.
  HANDLE screen() const noexcept;
  HANDLE input() const noexcept { return input_; }

  /// The keyboard met a window size event: the next look at the size finds the new one.
  void noteResize() noexcept { resized_ = true; }
  /// True once after each window size event.
  bool takeResize() noexcept { return resized_.exchange(false); }

 private:
  void takeScreen();
  void giveBack() noexcept;

  HANDLE input_;
  HANDLE output_;
  bool inputConsole_;
  bool outputConsole_;
  DWORD savedInputMode_ = 0;
  bool inputModeChanged_ = false;
  HANDLE ownScreen_ = INVALID_HANDLE_VALUE;
  HANDLE userScreen_ = INVALID_HANDLE_VALUE;  // the buffer that was shown, opened as CONOUT$
  std::atomic<bool> taken_{false};
  std::atomic<bool> resized_{false};
};

}  // namespace lumvane
