// The libFuzzer entry: every input is typed as keys into a line, whose screen must follow the editor.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/dialogue_check.h"

using namespace lumvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = dialogueCheck(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "dialogue invariant broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
