#include "text/utf16_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "text/utf8_char.h"

namespace lumvane {

namespace {

// The UTF-16 units as hexadecimal numbers, for failure messages that show each unit.
std::string units(const std::optional<std::u16string>& text) {
  if (!text) return "(not UTF-8)";
  std::string shown;
  for (const char16_t unit : *text) {
    char number[8];
    std::snprintf(number, sizeof number, "%04X ", static_cast<unsigned>(unit));
    shown += number;
  }
  return shown;
}

TEST(Utf16Text, WellFormedUtf8BecomesItsUtf16Units) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"game.prg", u"game.prg"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x7F", u"\u007F"},
      {"\xC2\x80", u"\u0080"},  // the smallest two-byte form
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       u"Gr\u00FC\u00DFe"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},  // the smallest three-byte form
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xED\x9F\xBF", u"\uD7FF"},  // just below the surrogates
      {"\xEE\x80\x80", u"\uE000"},  // just above them
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},  // the first code point that needs a surrogate pair
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},  // the last code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(units(utf8ToUtf16(c.utf8)), units(c.utf16)) << c.utf8;
  }
}

TEST(Utf16Text, IllFormedUtf8IsRefused) {
  const std::string cases[] = {
      "\x80",  // a continuation byte with no lead
      "a\xBF",
      "\xC0\xAF",  // overlong "/"
      "\xC1\xBF",
      "\xE0\x80\xAF",      // overlong three-byte "/"
      "\xF0\x80\x80\xAF",  // overlong four-byte "/"
      "\xED\xA0\x80",      // a high surrogate, U+D800
      "\xED\xBF\xBF",      // a low surrogate, U+DFFF
      "\xF4\x90\x80\x80",  // U+110000
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xFE",
      "\xC3",  // cut short at the end
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xC3"
      "a",  // a lead byte followed by no continuation
      "\xE2\x28\xA1",
      "game\xE9.prg",  // Latin-1, as an old script might send it
  };
  for (const std::string& c : cases) {
    EXPECT_FALSE(utf8ToUtf16(c).has_value()) << units(utf8ToUtf16(c));
  }
}

// A code point in UTF-8, made the plain way, as the oracle of the round trip below.
std::string plainUtf8(char32_t point) {
  std::string out;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

TEST(Utf16Text, EveryCodePointBecomesItsUtf16Units) {
  // Every code point of the first planes, then a sample of the rest.
  for (char32_t point = 0; point <= 0x10FFFF; point += (point < 0x11000 ? 1 : 0x3F)) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    const std::u16string one =
        point < 0x10000 ? std::u16string(1, static_cast<char16_t>(point))
                        : std::u16string{static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)),
                                         static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF))};
    const std::string utf8 = plainUtf8(point);
    const std::size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    ASSERT_EQ(utf8.size(), length) << std::hex << static_cast<unsigned long>(point);
    // The program's own reading of those bytes agrees: one character, this one.
    const Utf8Char decoded = decodeUtf8(utf8);
    ASSERT_TRUE(decoded.valid && decoded.size == length && decoded.codePoint == point)
        << std::hex << static_cast<unsigned long>(point);
    const std::optional<std::u16string> back = utf8ToUtf16(utf8);
    ASSERT_TRUE(back == one) << std::hex << static_cast<unsigned long>(point) << ": " << units(back);
  }
}

}  // namespace

}  // namespace lumvane
