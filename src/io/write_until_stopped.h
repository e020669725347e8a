/// Writes bytes whole through a host's own write call, unless the run is asked to end first.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/stop_signal.h"
#include "run_error.h"

namespace lumvane {

/// What one write call of a host did.
struct WriteStep {
  /// The bytes that went, the first of those offered.
  std::size_t written = 0;
  /// None went, and the host waited (for room, for the terminal) or was cut short by a signal: the
  /// next call may do better. A call that takes nothing without saying so finds the disk full.
  bool again = false;
};

/// Writes all of `bytes` by calls of `writeOnce` (std::string_view -> WriteStep, throwing RunError
/// for a failure). Once `stop` asks the run to end, what is not written yet is dropped, so that a
/// reader that has stopped reading cannot keep the run from finishing its files.
template <typename WriteOnce>
void writeUntilStopped(std::string_view bytes, FaultSite site, const StopSignal* stop,
                       WriteOnce&& writeOnce) {
  while (!bytes.empty()) {
    if (stop != nullptr && stop->pending()) return;
    const WriteStep step = writeOnce(bytes);
    if (step.written == 0 && !step.again) throw RunError("Disk full", site);
    bytes.remove_prefix(step.written);
  }
}

}  // namespace lumvane
