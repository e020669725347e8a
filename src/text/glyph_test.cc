/*
 * Checks glyphsOf by what each glyph shows, the cells it takes and the bytes it covers, for plain,
 * wide, combining, malformed and unprintable input. The cases go through shownOf, which also
 * checks that the glyphs follow one another without a gap.
 */
#include "text/glyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumvane {

namespace {

// A Glyph without its start, which shownOf checks by itself, so the cases need no offsets. The two
// operators let EXPECT_EQ compare whole vectors of these and print them.
struct Shown {
  std::string shown;
  int cells;
  std::size_t size;
  friend bool operator==(const Shown& a, const Shown& b) {
    return a.shown == b.shown && a.cells == b.cells && a.size == b.size;
  }
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << testing::PrintToString(s.shown) << "/" << s.cells << " cells/" << s.size << " bytes";
  }
};

std::vector<Shown> shownOf(const std::string& line) {
  std::vector<Shown> result;
  // The byte at which the next glyph must start: for "h\xc3\xa9" it goes from 0 to 1 to 3, the
  // size of the line.
  std::size_t next = 0;
  for (const Glyph& glyph : glyphsOf(line)) {
    EXPECT_EQ(glyph.start, next) << "glyphs cover the line in order";
    next = glyph.start + glyph.size;
    result.push_back(Shown{glyph.shown, glyph.cells, glyph.size});
  }
  EXPECT_EQ(next, line.size());
  return result;
}

TEST(Glyph, CutsALineIntoWhatTakesEachPlaceOnScreen) {
  // Malformed bytes are replaced one by one, so E2 82 gives two "?", but a well-formed character
  // that cannot be printed gives a single one for all its bytes. Some literals are split before an
  // "a" because it is a hexadecimal digit and would be read as part of the escape.
  const struct {
    const char* name;
    std::string line;
    std::vector<Shown> glyphs;
  } cases[] = {
      {"empty", "", {}},
      {"ASCII", "ab", {{"a", 1, 1}, {"b", 1, 1}}},
      {"two-byte letter", "h\xc3\xa9", {{"h", 1, 1}, {"\xc3\xa9", 1, 2}}},
      {"wide", "\xe6\xbc\xa2x", {{"\xe6\xbc\xa2", 2, 3}, {"x", 1, 1}}},
      {"mark joins its letter", "e\xcc\x81x", {{"e\xcc\x81", 1, 3}, {"x", 1, 1}}},
      {"two marks", "a\xcc\x81\xcc\xa3", {{"a\xcc\x81\xcc\xa3", 1, 5}}},
      {"mark on a wide character", "\xe6\xbc\xa2\xe3\x82\x99", {{"\xe6\xbc\xa2\xe3\x82\x99", 2, 6}}},
      {"mark with nothing before it",
       "\xcc\x81"
       "a",
       {{" \xcc\x81", 1, 2}, {"a", 1, 1}}},
      {"byte that is not UTF-8",
       "\xff"
       "a",
       {{"?", 1, 1}, {"a", 1, 1}}},
      {"lead byte cut short", "\xc3l", {{"?", 1, 1}, {"l", 1, 1}}},
      {"each byte of a broken sequence", "\xe2\x82", {{"?", 1, 1}, {"?", 1, 1}}},
      {"C1 control",
       "\xc2\x85"
       "a",
       {{"?", 1, 2}, {"a", 1, 1}}},
      {"escape byte", "\x1b[2J", {{"?", 1, 1}, {"[", 1, 1}, {"2", 1, 1}, {"J", 1, 1}}},
      {"format character", "\xe2\x80\xae", {{"?", 1, 3}}},
      {"mark after a replaced byte", "\xff\xcc\x81", {{"?\xcc\x81", 1, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(shownOf(c.line), c.glyphs) << c.name;
}

}  // namespace

}  // namespace lumvane
