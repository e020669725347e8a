/// The time, for what the console does at most so often.
#pragma once

#include <cstdint>

namespace lumvane {

class Clock {
 public:
  virtual ~Clock() = default;

  /// Milliseconds since a fixed moment; never less than the last answer. A read costs no system call.
  virtual std::int64_t milliseconds() const = 0;
};

/// The steady clock of the standard library, which the host keeps in the process's own memory.
const Clock& steadyClock();

}  // namespace lumvane
