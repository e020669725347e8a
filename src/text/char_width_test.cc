/*
 * Checks charWidth with one code point for each of many kinds of character, over all four answers,
 * and at edges such as the first and last CJK ideograph, the last code point and the first value
 * past it.
 */
#include "text/char_width.h"

#include <gtest/gtest.h>

namespace lumvane {

namespace {

TEST(CharWidth, GivesTheCellsATerminalUses) {
  // Neighbours with different widths are the telling cases. U+FF76 takes one cell though U+FF01 in
  // the same block takes two, and U+302A is a mark of no width among wide characters. The jamo
  // initial U+1100 takes two cells and the vowel U+1160 none, so a syllable typed in parts fills 2
  // + 0 = 2 cells.
  const struct {
    const char* name;
    char32_t codePoint;
    int width;
  } cases[] = {
      {"letter", 'a', 1},
      {"blank", ' ', 1},
      {"e acute", 0xe9, 1},
      {"Greek", 0x3b1, 1},
      {"Cyrillic", 0x436, 1},
      {"private use", 0xe000, 1},
      {"euro sign", 0x20ac, 1},
      {"half-width katakana", 0xff76, 1},
      {"combining acute", 0x301, 0},
      {"combining mark of Hebrew", 0x5b0, 0},
      {"Thai vowel above", 0xe31, 0},
      {"variation selector", 0xfe0f, 0},
      {"enclosing circle", 0x20dd, 0},
      {"Hangul jamo vowel", 0x1160, 0},
      {"CJK ideograph", 0x6f22, 2},
      {"first CJK ideograph", 0x4e00, 2},
      {"last CJK ideograph", 0x9fff, 2},
      {"Hangul syllable", 0xac00, 2},
      {"Hangul jamo initial", 0x1100, 2},
      {"hiragana", 0x3042, 2},
      {"ideographic space", 0x3000, 2},
      {"full-width exclamation", 0xff01, 2},
      {"emoji", 0x1f600, 2},
      {"CJK extension B", 0x20000, 2},
      {"mark inside a wide block", 0x302a, 0},
      {"tab", '\t', kUnprintable},
      {"delete", 0x7f, kUnprintable},
      {"C1 control", 0x85, kUnprintable},
      {"C1 CSI", 0x9b, kUnprintable},
      {"soft hyphen", 0xad, kUnprintable},
      {"zero-width space", 0x200b, kUnprintable},
      {"right-to-left override", 0x202e, kUnprintable},
      {"line separator", 0x2028, kUnprintable},
      {"byte order mark", 0xfeff, kUnprintable},
      {"non-character", 0xfffe, kUnprintable},
      {"last non-character", 0x10ffff, kUnprintable},
      {"surrogate", 0xd800, kUnprintable},
      {"past the last code point", 0x110000, kUnprintable},
  };
  for (const auto& c : cases) EXPECT_EQ(charWidth(c.codePoint), c.width) << c.name;
}

}  // namespace

}  // namespace lumvane
