#include "output/text_listing_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// Table entries are copied at the buffer's fixed width, which must not read past the table data;
// a body's entries are copied at the width of the longest text entry.
static_assert(CharTables::kEntryPadding >= OutputBuffer::kPaddedWidth);
constexpr std::size_t kEntryWidth = CharTables::kLongestTextEntry;

constexpr std::uint8_t kQuoteCode = 34;
// The quote character, with room for a fixed-width copy after it.
constexpr char kPaddedQuote[OutputBuffer::kPaddedWidth] = {'"'};
constexpr std::string_view kQuoteEntry(kPaddedQuote, 1);
// Bytes of a body written per reservation: half the buffer at the widest entries.
constexpr std::size_t kChunkBytes = OutputBuffer::kDefaultCapacity / 2 / CharTables::kLongestTextEntry;

}  // namespace

TextListingWriter::TextListingWriter(Truth enabled, ByteSink* file, const CharTables& tables)
    : tables_(tables) {
  if (enabled == 0 || file == nullptr) return;
  out_.emplace(*file);
  for (int code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const bool quote = byte == kQuoteCode;
    entries_[code] = quote ? kQuoteEntry : textEntry(tables, byte, kFalse);
    entries_[kCodeCount + code] = quote ? kQuoteEntry : textEntry(tables, byte, kTrue);
  }
}

void TextListingWriter::writeBody(std::string_view body) {
  if (!out_) return;
  // Held in locals: a store into the buffer could change anything reached through a pointer.
  const std::string_view* const entries = entries_.data();
  std::size_t side = 0;
  const char* from = body.data();
  const char* const end = from + body.size();
  while (from != end) {
    const std::size_t chunk = std::min(static_cast<std::size_t>(end - from), kChunkBytes);
    char* at = out_->reserve(chunk * kEntryWidth + kEntryWidth);
    // Unrolled: the loop's own count and jump are a good part of the little work per byte.
#pragma GCC unroll 4
    for (const char* const stop = from + chunk; from != stop; ++from) {
      const auto code = static_cast<std::uint8_t>(*from);
      const std::string_view entry = entries[side + code];
      std::memcpy(at, entry.data(), kEntryWidth);
      at += entry.size();
      side ^= code == kQuoteCode ? kCodeCount : 0;
    }
    out_->commit(at);
  }
}

void TextListingWriter::flush() {
  if (out_) out_->flush();
}
