/// Notes the console's requests to end the run, so that it ends between lines with its files whole.
#pragma once

#include "console/terminal_mode.h"
#include "io/stop_signal.h"

namespace lumvane {

/// At most one at a time in a process. While it lives, Ctrl+C and Ctrl+Break typed where no key
/// reader takes them, and the console's close, logoff and shutdown events, are only noted: the run
/// looks at `pending` where it can stop, finishes and closes its files, and then calls `raiseAgain`.
/// Another request more than half a second later finds the run stuck and ends the process at once,
/// the console given back first; one sooner is the same request sent twice.
class SignalWatch final : public StopSignal {
 public:
  /// `terminal` is given back by `raiseAgain` and by a second request.
  explicit SignalWatch(TerminalMode& terminal);
  /// Stops noting requests and forgets one noted.
  ~SignalWatch() noexcept override;

  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  /// True once a request has come.
  bool pending() const noexcept override;

  /// Gives the console back and ends the process as the console's own handler of the request would.
  /// Only when `pending`, and only on the way out, once the files are closed.
  [[noreturn]] void raiseAgain() const noexcept;

 private:
  TerminalMode& terminal_;
};

}  // namespace lumvane
