/*
 * Checks the built-in drawings against the names that the character tables can produce, then the
 * drawing parser with small texts of its own. The first group works through bitmapNames() and
 * forBitmap(): every name has a picture, every drawing is used, reversed pictures are exact
 * inversions, and unexpected look-alikes are reported. The second group checks the order of the
 * dots and the line number given with each mistake.
 */
#include "tools/glyph_set.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/bitmap_file_name.h"

namespace lumvane {

namespace {

// Both ends are included, so range(0x40, 0x5f) has 32 names.
std::vector<int> range(int first, int last) {
  std::vector<int> names;
  for (int name = first; name <= last; ++name) names.push_back(name);
  return names;
}

// Gives the picture as text, used to search for dots, as a key for comparing pictures and as
// output when a test fails.
std::string rowsOf(const GlyphBitmap& glyph) {
  std::string text;
  for (int row = 0; row < kGlyphSize; ++row) {
    for (int column = 0; column < kGlyphSize; ++column) text += glyph.dark(row, column) ? '#' : '.';
    text += '\n';
  }
  return text;
}

// The total is 3 signs + 32 + 31 + 31 + 32 = 129. The ranges are listed in ascending order because
// the comparison also checks the order of bitmapNames().
TEST(GlyphSet, TablesNameTheSignsTheGraphicsAndTheReversedCharacters) {
  std::vector<int> expected = {0x2c, 0x2e, 0x2f};
  for (const auto& [first, last] : {std::pair{0x40, 0x5f}, {0x61, 0x7f}, {0x81, 0x9f}, {0xc0, 0xdf}}) {
    const std::vector<int> names = range(first, last);
    expected.insert(expected.end(), names.begin(), names.end());
  }
  const std::vector<int> names = bitmapNames();
  EXPECT_EQ(names.size(), 129u);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(bitmapFileName(0x2c), "2c.bmp");
  EXPECT_EQ(bitmapFileName(0xdf), "df.bmp");
}

TEST(GlyphSet, EveryNameHasAPictureAndEveryDrawingIsShown) {
  const GlyphSet& glyphs = GlyphSet::builtIn();
  std::set<int> shown;
  for (const int name : bitmapNames()) {
    SCOPED_TRACE(bitmapFileName(name));
    GlyphBitmap glyph;
    ASSERT_NO_THROW(glyph = glyphs.forBitmap(name));
    const std::string rows = rowsOf(glyph);
    EXPECT_NE(rows.find('#'), std::string::npos) << "no dark dot";
    EXPECT_NE(rows.find('.'), std::string::npos) << "no light dot";
    // Repeats the name-to-code step of forBitmap, so a change to the three sign names has to be
    // made here too.
    shown.insert(name == 0x2c || name == 0x2e || name == 0x2f ? name - 0x10 : name & 0x7f);
  }
  // Each shown code was found to have a drawing, so equal counts mean that the two sets are the
  // same.
  EXPECT_EQ(glyphs.drawnCount(), static_cast<int>(shown.size())) << "a drawing that no bitmap shows";
  // Plain codes 0x01 to 0x1f, 0x40 to 0x5f and 0x61 to 0x7f make 31 + 32 + 31 = 94.
  EXPECT_EQ(glyphs.drawnCount(), 94);
}

TEST(GlyphSet, ReversedPicturesAreThePlainOnesDotForDotInverted) {
  const GlyphSet& glyphs = GlyphSet::builtIn();
  // The reversed letters stand alone; their plain forms are drawn but named by no bitmap.
  std::map<int, int> plainOf = {{0x9c, 0x2c}, {0x9e, 0x2e}, {0x9f, 0x2f}};
  for (int name = 0xc0; name <= 0xdf; ++name) plainOf[name] = name - 0x80;
  // emplace leaves existing keys alone, so 0x9c, 0x9e and 0x9f keep the sign names set above.
  // Plain assignment would replace 0x2c with 0x1c and skip those names.
  for (int name = 0x81; name <= 0x9f; ++name) plainOf.emplace(name, name - 0x80);
  for (const auto& [reversed, plain] : plainOf) {
    SCOPED_TRACE(bitmapFileName(reversed));
    const GlyphBitmap shown = glyphs.forBitmap(reversed);
    const GlyphBitmap original = glyphs.forBitmap(plain);
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        EXPECT_NE(shown.dark(row, column), original.dark(row, column))
            << "row " << row << ", column " << column;
      }
    }
  }
}

TEST(GlyphSet, OnlyTheLinesTheMachineRepeatsLookAlike) {
  // {^*} and {^C} are the same middle line across, {^B} and {^-} the same line down.
  const std::set<std::set<int>> allowed = {{0x40, 0x43}, {0x42, 0x5d}, {0xc0, 0xc3}, {0xc2, 0xdd}};
  // Groups names by picture; names that share one land in the same set.
  std::map<std::string, std::set<int>> namesByPicture;
  for (const int name : bitmapNames())
    namesByPicture[rowsOf(GlyphSet::builtIn().forBitmap(name))].insert(name);
  for (const auto& [picture, names] : namesByPicture) {
    if (names.size() > 1) {
      // The whole group must equal an allowed one, so a third name with the same picture fails as
      // well.
      EXPECT_EQ(allowed.count(names), 1u) << "the same picture:\n" << picture;
    }
  }
}

TEST(GlyphSet, DrawingRowsBecomeDotsLeftmostFirst) {
  const GlyphSet glyphs(
      "41 a corner and its opposite\n#.......\n........\n........\n........\n"
      "........\n........\n........\n......##\n");
  EXPECT_TRUE(glyphs.drawn(0x41));
  EXPECT_FALSE(glyphs.drawn(0x42));
  const GlyphBitmap glyph = glyphs.forBitmap(0x41);
  EXPECT_EQ(glyph.rows[0], 0x80);
  EXPECT_EQ(glyph.rows[7], 0x03);
  // Row 0 is 0x80, and its inversion is 0x7f.
  EXPECT_EQ(glyphs.forBitmap(0xc1).rows[0], 0x7f);
  EXPECT_THROW(glyphs.forBitmap(0x42), std::out_of_range);
}

TEST(GlyphSet, MistakesInTheDrawingsNameTheirLine) {
  const std::string rows = "........\n........\n........\n........\n........\n........\n........\n........\n";
  struct Case {
    std::string drawings;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"4G x\n" + rows, "line 1: expected a screen code in two lower-case hexadecimal digits"},
      {"4A x\n" + rows, "line 1: expected a screen code in two lower-case hexadecimal digits"},
      {"410\n" + rows, "line 1: expected a screen code in two lower-case hexadecimal digits"},
      {"c1 x\n" + rows, "line 1: only plain characters are drawn, below 80"},
      {"41 x\n" + rows + "\n41 again\n" + rows, "line 11: screen code 41 is drawn twice"},
      {"41 x\n........\n.......\n", "line 3: expected a row of eight '#' or '.'"},
      {"41 x\n........\n....o...\n", "line 3: expected a row of eight '#' or '.'"},
      {"41 x\n........\n", "line 3: expected a row of eight '#' or '.'"},
  };
  for (const Case& c : cases) {
    try {
      const GlyphSet glyphs(c.drawings);
      // Reached only when the constructor accepted the text; without it a missed mistake would
      // pass.
      ADD_FAILURE() << "no mistake found in:\n" << c.drawings;
    } catch (const std::invalid_argument& mistake) {
      EXPECT_EQ(std::string(mistake.what()), "glyph drawings, " + c.message) << c.drawings;
    }
  }
}

}  // namespace

}  // namespace lumvane
