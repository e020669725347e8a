/// A request from outside to end the run, which the run meets where it can stop with its files whole.
#pragma once

namespace lumvane {

class StopSignal {
 public:
  virtual ~StopSignal() = default;

  /// True once a request to end the run has come. The run then finishes the line it is writing,
  /// closes its files and ends by the request on its way out.
  virtual bool pending() const noexcept = 0;
};

/// Thrown by a read whose wait is cut short by a request to end the run, where the read cannot
/// simply come back empty: a wait without a time limit for a person's key, or the program file.
struct ReadInterrupted {};

}  // namespace lumvane
