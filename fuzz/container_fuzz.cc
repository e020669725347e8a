// The libFuzzer entry for the container readers: every input is read as a PC64 file, a tape archive or
// a disk image, as its first byte says, and every member's program is read from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/container_check.h"

using namespace lumvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = containerCheck(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "container invariant broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
