/// Whole-buffer writes to a file descriptor, the one place that retries short, interrupted and refused
/// writes.
#pragma once

#include <string_view>

#include "host/host_error.h"
#include "io/byte_sink.h"
#include "run_error.h"

namespace lumvane {

class SignalWatch;

/// Writes all of `bytes` to `fd`, or throws RunError with the message for the failure. A write that
/// takes part of the bytes is followed by the rest; a descriptor that is not ready (a non-blocking
/// one that is full) is waited for.
void writeAll(int fd, std::string_view bytes, FaultSite site);

/// A descriptor that the program does not own: standard output, the screen.
class FdSink : public ByteSink {
 public:
  /// With `signals`, the screen is let go once a signal asks the run to end: what is not written by
  /// then is dropped, so that a screen that has stopped reading cannot keep the run from finishing its
  /// files, and a hung-up terminal's failures are no longer reported. While the terminal is given back
  /// for a stop, the bytes wait until the run has it again.
  FdSink(int fd, FaultSite site, const SignalWatch* signals = nullptr)
      : fd_(fd), site_(site), signals_(signals) {}

  void writeBytes(std::string_view bytes) override;

 private:
  int fd_;
  FaultSite site_;
  const SignalWatch* signals_;
};

}  // namespace lumvane
