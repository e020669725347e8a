/// Writes a program line's text, as the text file and the screen show it, into room kept from line to line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "decode/listing.h"

namespace lumvane {

class LineText {
 public:
  /// The number text, then each byte of the runs as its text entry and a quote as itself; `byteCount`
  /// is the bytes of all runs together. The text stays valid until the next call.
  std::string_view write(const LineNumberText& numberText, const LineRun* runs, std::size_t runCount,
                         std::size_t byteCount);

 private:
  std::vector<char> room_;
};

}  // namespace lumvane
