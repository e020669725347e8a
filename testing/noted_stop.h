/// A request to end the run that a test makes by hand, in place of a signal or a console event.
#pragma once

#include "io/stop_signal.h"

namespace lumvane {

class NotedStop : public StopSignal {
 public:
  bool pending() const noexcept override { return noted; }

  bool noted = false;
};

}  // namespace lumvane
