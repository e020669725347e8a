/// Writes a program line's text, as the text file and the screen show it, into room kept from line to line.
#pragma once

#include <cstddef>
#include <cstdint>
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

  /// From now on each write also keeps where the number text and each byte's text end in it.
  void keepEnds(bool keep) { keepEnds_ = keep; }
  /// Those ends for the last write, 1 + byteCount of them; null when they are not kept.
  const std::uint32_t* ends() const { return keepEnds_ ? ends_.data() : nullptr; }

 private:
  template <bool kKeepEnds>
  std::string_view writeLine(const LineNumberText& numberText, const LineRun* runs, std::size_t runCount,
                             std::size_t byteCount);

  std::vector<char> room_;
  bool keepEnds_ = false;
  std::vector<std::uint32_t> ends_;
};

}  // namespace lumvane
