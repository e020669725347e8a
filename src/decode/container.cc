/*
 * Gives damage to a container one message prefix and fault site.
 */
#include "decode/container.h"

#include "run_error.h"

namespace lumvane {

void throwBadContainer(const std::string& detail) {
  throw RunError("Bad record number: " + detail, FaultSite::kReadProgram);
}

}  // namespace lumvane
