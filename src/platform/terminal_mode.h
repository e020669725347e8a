/// The terminal's settings and screen, taken over for a run and given back at its end.
#pragma once

class TerminalMode {
 public:
  virtual ~TerminalMode() = default;

  /// Takes the terminal over: raw keyboard, the program's own screen; throws RunError when it cannot.
  virtual void enter() = 0;
  /// Gives everything back as it was before `enter`; safe to call any number of times.
  virtual void leave() noexcept = 0;

  virtual bool inputIsTerminal() const = 0;
  virtual bool outputIsTerminal() const = 0;
  /// The screen width in columns.
  virtual int columns() const = 0;
};
