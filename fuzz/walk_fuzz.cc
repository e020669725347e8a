// The libFuzzer entry: every input is walked as a program file and must keep the listing invariants
// and give the plain listing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/walk_check.h"

using namespace lumvane;

// Short programs reach every branch of the walk; a longer input only runs slower. The few seeds
// that need more, such as one past the reader's size limit, are replayed by the tests.
constexpr std::size_t kLongestInput = 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLongestInput) return -1;
  const std::string failure = walkCheck(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "listing invariant broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
