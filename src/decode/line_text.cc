#include "decode/line_text.h"

#include <cstdint>
#include <cstring>

#include "tables/char_tables.h"

namespace lumvane {

std::string_view LineText::write(const LineNumberText& numberText, const LineRun* runs, std::size_t runCount,
                                 std::size_t byteCount) {
  return keepEnds_ ? writeLine<true>(numberText, runs, runCount, byteCount)
                   : writeLine<false>(numberText, runs, runCount, byteCount);
}

template <bool kKeepEnds>
std::string_view LineText::writeLine(const LineNumberText& numberText, const LineRun* runs,
                                     std::size_t runCount, std::size_t byteCount) {
  const CharTables& tables = charTables();
  // Room for every entry at its longest, and so for a whole slot copied at the last one. Grown
  // only: a smaller size would be filled again when a longer line comes.
  const std::size_t room = LineNumberText::kRoom + byteCount * CharTables::kLongestTextEntry;
  if (room_.size() < room) room_.resize(room);
  if (kKeepEnds && ends_.size() < 1 + byteCount) ends_.resize(1 + byteCount);
  char* const start = room_.data();
  char* at = start;
  // The ends are kept in the same loop as the text is written, where each is known anyway.
  std::uint32_t* end = ends_.data();
  auto keepEnd = [&] {
    if constexpr (kKeepEnds) *end++ = static_cast<std::uint32_t>(at - start);
  };
  std::memcpy(at, numberText.data(), LineNumberText::kRoom);
  at += numberText.size();
  keepEnd();
  for (const LineRun* run = runs; run != runs + runCount; ++run) {
    if (run->kind == LineRun::kOpeningQuote || run->kind == LineRun::kClosingQuote) {
      *at++ = '"';
      keepEnd();
      continue;
    }
    const bool inQuote = run->kind == LineRun::kInside;
    const auto& slots = tables.text[inQuote];
    const auto& sizes = tables.textSize[inQuote];
    if constexpr (kKeepEnds) {
      // Where the text stands as an offset, which is also the end kept: one store a byte more. Unrolled:
      // a listing on a terminal pays this loop for every byte (measured: 40,000 instructions on 32 KB).
      const auto* const slotRow = slots.data();
      std::size_t offset = static_cast<std::size_t>(at - start);
      const std::size_t count = run->bytes.size();
      const char* const bytes = run->bytes.data();
#pragma GCC unroll 4
      for (std::size_t i = 0; i < count; ++i) {
        const auto code = static_cast<std::uint8_t>(bytes[i]);
        std::memcpy(start + offset, slotRow[code].data(), CharTables::kLongestTextEntry);
        offset += sizes[code];
        end[i] = static_cast<std::uint32_t>(offset);
      }
      end += count;
      at = start + offset;
    } else {
      for (const char byte : run->bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        // A whole slot at a time, the next entry over this one's blanks: a fixed-size copy costs far less
        // than a call.
        std::memcpy(at, slots[code].data(), CharTables::kLongestTextEntry);
        at += sizes[code];
      }
    }
  }
  return std::string_view(start, static_cast<std::size_t>(at - start));
}

}  // namespace lumvane
