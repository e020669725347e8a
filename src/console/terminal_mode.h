/// The terminal's settings and screen, taken over for a run and given back at its end.
#pragma once

namespace lumvane {

/// What has happened to the terminal since the last look.
struct TerminalChanges {
  /// The window has a new size.
  bool resized = false;
  /// Given back while the run was stopped, and taken again: its screen is blank and must be drawn again.
  bool takenAgain = false;
};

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
  /// The screen height in rows; 0 when it is not known.
  virtual int rows() const { return 0; }

  /// Tells what has happened since the last call, and forgets it.
  virtual TerminalChanges takeChanges() noexcept { return {}; }
  /// True when `takeChanges` has something to tell. Only reads a flag, so a wait can look at it with
  /// signals held back.
  virtual bool changed() const noexcept { return false; }
  /// True while the terminal is not the run's own: given back for a stop, and not yet taken again (a run
  /// continued in the background waits for the foreground). Nothing may be written to it or read from it.
  virtual bool away() const noexcept { return false; }
  /// Away, and in the foreground again: takes the terminal again, as `takeChanges` then tells. A shell
  /// that brings a job running in the background to the foreground sends no signal, so a run that is
  /// away looks now and then.
  virtual void reclaim() noexcept {}
};

}  // namespace lumvane
