/*
 * Runs the decoder, the prefix classifier and the encoder over tables of literal bytes, then sends
 * code points through the encoder and back through the decoder. The round trip could not catch an
 * error that both directions share, so the tables fix the exact bytes at the edges. The tests
 * share no state.
 */
#include "text/utf8_char.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvane {

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::size_t size;
  char32_t codePoint;
  bool valid;
};

TEST(Utf8Char, DecodesWellFormedSequencesAndTakesOneByteOfAnythingElse) {
  // The "x" after the two-byte character must be left untaken, so the size is 2 though three bytes
  // are given. A refused row expects size 1 however many bytes it holds.
  const DecodeCase cases[] = {
      {"ASCII", "a", 1, 'a', true},
      {"two bytes", "\xc3\xa9x", 2, 0xe9, true},
      {"three bytes", "\xe6\xbc\xa2", 3, 0x6f22, true},
      {"four bytes", "\xf0\x9f\x98\x80", 4, 0x1f600, true},
      {"lowest two-byte", "\xc2\x80", 2, 0x80, true},
      {"highest", "\xf4\x8f\xbf\xbf", 4, 0x10ffff, true},
      {"lone continuation", "\xa9", 1, 0, false},
      {"overlong two bytes", "\xc0\x80", 1, 0, false},
      {"overlong three bytes", "\xe0\x80\x80", 1, 0, false},
      {"overlong four bytes", "\xf0\x80\x80\x80", 1, 0, false},
      {"surrogate", "\xed\xa0\x80", 1, 0, false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 1, 0, false},
      {"no lead byte F5 and up", "\xf5\x80\x80\x80", 1, 0, false},
      {"byte FF", "\xff", 1, 0, false},
      {"cut short", "\xe2\x82", 1, 0, false},
      {"cut by an ASCII byte", "\xe2\x82x", 1, 0, false},
  };
  for (const DecodeCase& c : cases) {
    const Utf8Char decoded = decodeUtf8(c.bytes);
    EXPECT_EQ(decoded.size, c.size) << c.name;
    EXPECT_EQ(decoded.valid, c.valid) << c.name;
    if (c.valid) {
      EXPECT_EQ(decoded.codePoint, c.codePoint) << c.name;
    }
  }
}

TEST(Utf8Char, ClassifiesTheBytesOfOneCharacterAsTheyArrive) {
  // E0 9F is invalid although 9F is a continuation byte, since after E0 the second byte must be A0
  // to BF; E0 A0 can still be completed. C3 A9 A9 is a whole character and one byte too many.
  const struct {
    std::string bytes;
    Utf8Prefix prefix;
  } cases[] = {
      {"a", Utf8Prefix::kComplete},        {"\xc3", Utf8Prefix::kIncomplete},
      {"\xc3\xa9", Utf8Prefix::kComplete}, {"\xc3\xa9\xa9", Utf8Prefix::kInvalid},
      {"\xc3x", Utf8Prefix::kInvalid},     {"\xe0", Utf8Prefix::kIncomplete},
      {"\xe0\x9f", Utf8Prefix::kInvalid},  {"\xe0\xa0", Utf8Prefix::kIncomplete},
      {"\xed\xa0", Utf8Prefix::kInvalid},  {"\xf0\x9f\x98", Utf8Prefix::kIncomplete},
      {"\xf4\x90", Utf8Prefix::kInvalid},  {"\xa9", Utf8Prefix::kInvalid},
      {"\xc1", Utf8Prefix::kInvalid},      {"\xf8", Utf8Prefix::kInvalid},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyUtf8(c.bytes), c.prefix) << testing::PrintToString(c.bytes);
}

TEST(Utf8Char, EncodesEachCodePointInTheBytesThatDecodeToIt) {
  // The code points stand on both sides of each change of length: 7F and 80, 7FF and 800, FFFF and
  // 10000.
  const struct {
    char32_t codePoint;
    std::string bytes;
  } edges[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xFFFD, "\xef\xbf\xbd"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& c : edges) {
    std::string out = "x";
    appendUtf8(c.codePoint, out);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned long>(c.codePoint);
  }
  // Every code point of the first planes and a sample of the rest, surrogates left out, goes there and back.
  for (char32_t point = 0; point <= 0x10FFFF; point += (point < 0x11000 ? 1 : 0x3F)) {
    // The decoder refuses surrogates, so they could not come back. From 0x11000 on, the step of
    // 0x3F, one less than 64, keeps changing the low six bits: 0x11000, 0x1103F and 0x1107E end in
    // 00, 3F and 3E.
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    std::string bytes;
    appendUtf8(point, bytes);
    const Utf8Char decoded = decodeUtf8(bytes);
    ASSERT_TRUE(decoded.valid && decoded.size == bytes.size() && decoded.codePoint == point)
        << std::hex << static_cast<unsigned long>(point);
  }
}

}  // namespace

}  // namespace lumvane
