/*
 * Hands out one shared clock, made on the first call, that gives the standard steady clock's time
 * in whole milliseconds.
 */
#include "console/clock.h"

#include <chrono>

namespace lumvane {

namespace {

class SteadyClock final : public Clock {
 public:
  std::int64_t milliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

const Clock& steadyClock() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace lumvane
