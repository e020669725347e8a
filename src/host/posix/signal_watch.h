/// Notes the signals that ask the run to end, so that it ends between lines with its files whole.
#pragma once

#include <poll.h>

#include "console/terminal_mode.h"
#include "io/stop_signal.h"

namespace lumvane {

/// At most one at a time in a process. While it lives, SIGTERM, SIGHUP and SIGINT are only noted
/// (those ignored when the program started stay ignored): the run looks at `pending` where it can
/// stop, finishes and closes its files, and then calls `raiseAgain`. Another such signal more than
/// half a second later finds the run stuck and ends the process at once, the terminal given back
/// first; one sooner is the same request sent twice.
class SignalWatch final : public StopSignal {
 public:
  /// `terminal` is given back by `raiseAgain` and by a second signal.
  explicit SignalWatch(TerminalMode& terminal);
  /// Puts back the handlers that were there before and forgets a signal noted.
  ~SignalWatch() noexcept override;

  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  /// True once one of the signals has arrived.
  bool pending() const noexcept override;

  /// Whether a wait also ends when the terminal has changed (see TerminalMode::changed): a wait for
  /// a key does, so that the screen can be drawn again; a wait to write does not.
  enum class TerminalNews { kWake, kIgnore };

  /// poll(2), except that it also returns -1 with errno EINTR once a signal is pending, or with
  /// kWake the terminal has changed, one that came just before the wait began included, so that a
  /// wait for a key cannot sleep through it. While the terminal is away the descriptors are not
  /// watched: the wait lasts until a signal comes, the time is up, or a tenth of a second has passed,
  /// and each call first takes the terminal again if the run is in the foreground once more.
  int poll(pollfd* descriptors, nfds_t count, int timeoutMs,
           TerminalNews news = TerminalNews::kIgnore) const noexcept;

  /// True when the terminal has changed since the console last looked.
  bool terminalChanged() const noexcept { return terminal_.changed(); }
  /// True while the terminal is given back for a stop: nothing is written to it or read from it.
  bool terminalAway() const noexcept { return terminal_.away(); }

  /// Gives the terminal back and ends the process by the signal that arrived first, with its default
  /// action. Only when `pending`, and only on the way out, once the files are closed.
  [[noreturn]] void raiseAgain() const noexcept;

 private:
  TerminalMode& terminal_;
};

}  // namespace lumvane
