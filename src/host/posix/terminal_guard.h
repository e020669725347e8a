/// Owns the terminal's state for the run: raw keys and the program's own screen, always given back.
#pragma once

#include "console/terminal_mode.h"

namespace lumvane {

/// One per process. The settings are restored by `leave`, by the destructor, at exit and when a
/// signal arrives whose default is to end the process (SIGPIPE and SIGXFSZ are ignored instead, so
/// that the write they would stop fails and is reported), whichever comes first; the later ones find
/// nothing left to do. A signal that already has a handler, or is ignored, is left as it is.
///
/// Job control: SIGTSTP gives the terminal back, then stops the run; SIGCONT takes it again (raw
/// keys, the program's screen, cleared) once the run is in the foreground, and says so through
/// `takeChanges`, so that the screen can be drawn again. A SIGCONT in the background after a stop
/// that gave nothing back (SIGSTOP) gives the terminal back then. A terminal that is not the run's
/// controlling terminal has no foreground to wait for and is always the run's. SIGWINCH is noted in
/// `takeChanges` too.
///
/// Giving back never waits long for the terminal: the settings come first, and the screen's bytes
/// that a terminal with suspended output does not take in a moment are dropped. Settings that someone
/// else has put on the terminal meanwhile (a shell whose job stopped) are left as they are.
class TerminalGuard : public TerminalMode {
 public:
  TerminalGuard(int inputFd, int outputFd);
  ~TerminalGuard() noexcept override;

  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  void enter() override;
  void leave() noexcept override;

  bool inputIsTerminal() const override { return inputTerminal_; }
  bool outputIsTerminal() const override { return outputTerminal_; }
  int columns() const override;
  int rows() const override;

  TerminalChanges takeChanges() noexcept override;
  bool changed() const noexcept override;
  bool away() const noexcept override;
  void reclaim() noexcept override;

 private:
  int inputFd_;
  int outputFd_;
  bool inputTerminal_;
  bool outputTerminal_;
};

}  // namespace lumvane
