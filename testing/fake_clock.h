/// A clock that stands still until the test moves it.
#pragma once

#include <cstdint>

#include "console/clock.h"

namespace lumvane {

class FakeClock : public Clock {
 public:
  std::int64_t milliseconds() const override { return now; }

  std::int64_t now = 0;
};

}  // namespace lumvane
