// The libFuzzer entry: every input is walked as a program file and must keep the listing invariants.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/walk_check.h"

using namespace lumvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = walkCheck(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "listing invariant broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
