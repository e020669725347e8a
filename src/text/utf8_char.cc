#include "text/utf8_char.h"

namespace lumvane {

namespace {

struct Sequence {
  std::size_t size;  // 0: the byte starts no sequence
  unsigned char secondLow;
  unsigned char secondHigh;
};

// The well-formed sequences: the lead byte fixes the length and the range of the second byte, which
// shuts out overlong forms, surrogates and values past U+10FFFF; later bytes are 80 to BF.
Sequence sequenceOf(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead < 0xc2) return {0, 0, 0};
  if (lead < 0xe0) return {2, 0x80, 0xbf};
  if (lead == 0xe0) return {3, 0xa0, 0xbf};
  if (lead == 0xed) return {3, 0x80, 0x9f};
  if (lead < 0xf0) return {3, 0x80, 0xbf};
  if (lead == 0xf0) return {4, 0x90, 0xbf};
  if (lead < 0xf4) return {4, 0x80, 0xbf};
  if (lead == 0xf4) return {4, 0x80, 0x8f};
  return {0, 0, 0};
}

// How many of the first bytes of `bytes` belong to the sequence that its lead byte starts.
std::size_t matchingBytes(std::string_view bytes, const Sequence& sequence) {
  const std::size_t limit = bytes.size() < sequence.size ? bytes.size() : sequence.size;
  std::size_t count = 1;
  for (; count < limit; ++count) {
    const unsigned char byte = static_cast<unsigned char>(bytes[count]);
    const unsigned char low = count == 1 ? sequence.secondLow : 0x80;
    const unsigned char high = count == 1 ? sequence.secondHigh : 0xbf;
    if (byte < low || byte > high) break;
  }
  return count;
}

}  // namespace

Utf8Char decodeUtf8(std::string_view bytes) {
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  const Sequence sequence = sequenceOf(lead);
  if (sequence.size == 0) return {};
  if (sequence.size == 1) return {1, lead, true};
  if (matchingBytes(bytes, sequence) != sequence.size) return {};
  // The lead byte keeps 7 - size bits; each later byte gives six.
  char32_t value = lead & (0x7fu >> sequence.size);
  for (std::size_t i = 1; i < sequence.size; ++i)
    value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3fu);
  return {sequence.size, value, true};
}

Utf8Prefix classifyUtf8(std::string_view bytes) {
  if (bytes.empty()) return Utf8Prefix::kIncomplete;
  const Sequence sequence = sequenceOf(static_cast<unsigned char>(bytes[0]));
  if (sequence.size == 0 || bytes.size() > sequence.size) return Utf8Prefix::kInvalid;
  if (matchingBytes(bytes, sequence) != bytes.size()) return Utf8Prefix::kInvalid;
  return bytes.size() == sequence.size ? Utf8Prefix::kComplete : Utf8Prefix::kIncomplete;
}

void appendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  // The lead byte says how many bytes follow, each of which carries six bits.
  const int following = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
  constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeads[following] | (codePoint >> (6 * following)));
  for (int shift = 6 * (following - 1); shift >= 0; shift -= 6)
    out += static_cast<char>(0x80 | ((codePoint >> shift) & 0x3F));
}

}  // namespace lumvane
