/*
 * Checks the text entries of both character sets, with and without Unicode, by hand-written cases
 * and by sweeps that compare them with CharTables::textEntry. The upper-case set without Unicode
 * must equal textEntry throughout, and the lower-case set must differ from it at an exact number
 * of places, so that a change outside the chosen cases shows as well.
 */
#include "tables/styled_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/char_tables.h"

namespace lumvane {

namespace {

// One expected entry. The character set and the Unicode choice are not part of it; the test that
// loops over the cases fixes them.
struct EntryCase {
  unsigned code;
  bool inQuote;
  const char* written;
};

}  // namespace

TEST(StyledEntry, LowerSetHasLettersBothWaysAndItsOwnNames) {
  // Several codes stand here for both sides of the quotes because the side decides the entry: 0xC1
  // is the letter A inside and the keyword atn outside, and 0xDE is {CHECKER} inside but stays
  // {SYM} outside. The keyword 0xAA is a sign with no letters to lower, so it stays as it is.
  const EntryCase cases[] = {
      {0x41, false, "a"},
      {0x5A, true, "z"},
      {0x61, false, "A"},
      {0x7A, true, "Z"},
      {0xC1, true, "A"},
      {0xDA, true, "Z"},
      {0xC1, false, "atn"},
      {0x99, false, "print"},
      {0x84, false, "input#"},
      {0xA3, false, "tab("},
      {0xAA, false, "+"},
      {0xFF, false, "{CHECKER}"},
      {0xFF, true, "{CHECKER}"},
      {0xDE, true, "{CHECKER}"},
      {0xDE, false, "{SYM}"},
      {0x7E, true, "{SYM}"},
      {0xDF, true, "{HATCH DOWN}"},
      {0xA9, true, "{HATCH UP}"},
      {0xBA, true, "{TICK}"},
      // What both sets show alike keeps its name.
      {0x0E, false, "{LOWER}"},
      {0x8E, true, "{UPPER}"},
      {0x93, true, "{CLR}"},
      {0xA1, true, "{C=K}"},
      {0x5C, false, "{POUND}"},
      {0x5E, true, "{U ARROW}"},
      {0x31, false, "1"},
      {0xE1, false, "{SYM}"},
  };
  for (const EntryCase& c : cases)
    EXPECT_EQ(styledEntry(static_cast<std::uint8_t>(c.code), c.inQuote, Charset::kLower, false), c.written)
        << std::hex << c.code << " " << c.inQuote;
}

TEST(StyledEntry, LowerSetDiffersOnlyWhereTheMachineShowsOtherwise) {
  // Counts over 2 * 256 = 512 entries; the sum expected below is 222. Giving the lower-case set
  // another name of its own changes that sum, so the two must be changed together.
  int differ = 0;
  for (unsigned code = 0; code < kCodeCount; ++code) {
    for (const bool inQuote : {false, true}) {
      const auto byte = static_cast<std::uint8_t>(code);
      if (styledEntry(byte, inQuote, Charset::kLower, false) != charTables().textEntry(byte, inQuote))
        ++differ;
    }
  }
  // 26 + 26 letters on each side, 26 more inside, 94 keywords of which 8 are signs, {PI} twice and
  // the four inside names.
  EXPECT_EQ(differ, 2 * 26 + 2 * 26 + 26 + 86 + 2 + 4);
}

TEST(StyledEntry, UnicodeShowsGraphicsAndKeepsControlCodesAndReversedOnes) {
  // Only an entry that begins with a brace can turn into a picture: 0x5E stays "^" outside quotes,
  // while inside its {U ARROW} becomes U+2191, the bytes E2 86 91. 0xA8 gives U+1FB8F and so
  // covers the four-byte form of UTF-8.
  const EntryCase cases[] = {
      {0xA1, true, "\xe2\x96\x8c"},  {0xE1, false, "\xe2\x96\x8c"},  // left half block, both codes
      {0xC1, true, "\xe2\x99\xa0"},  {0x61, false, "\xe2\x99\xa0"},  // spade
      {0xFF, false, "\xcf\x80"},     {0xDE, false, "\xcf\x80"},      // pi
      {0x5C, false, "\xc2\xa3"},     {0x5E, true, "\xe2\x86\x91"},
      {0x5F, false, "\xe2\x86\x90"}, {0xA8, true, "\xf0\x9f\xae\x8f"},
      {0xDF, false, "\xe2\x97\xa5"}, {0x5E, false, "^"},
      {0x99, false, "PRINT"},        {0x41, true, "A"},
      {0x93, true, "{CLR}"},         {0x12, false, "{RVS ON}"},
      {0x0E, false, "{LOWER}"},      {0xA0, true, "{^SPC}"},
      {0xE0, false, "{SYM}"},        {0x80, true, "{SYM}"},
      {0x01, false, "{SYM}"},
  };
  for (const EntryCase& c : cases)
    EXPECT_EQ(styledEntry(static_cast<std::uint8_t>(c.code), c.inQuote, Charset::kUpper, true), c.written)
        << std::hex << c.code << " " << c.inQuote;
}

TEST(StyledEntry, UnicodeInTheLowerSetLeavesItsLettersAndOwnFour) {
  // The glyph table describes the upper-case set, where 0xFF is pi. The lower-case set shows
  // something else for that code, so its name has to stay, whereas 0xA1 and 0xA6 look the same in
  // both sets and do become pictures.
  const EntryCase cases[] = {
      {0xC1, true, "A"},          {0x41, false, "a"},     {0xA1, true, "\xe2\x96\x8c"},
      {0xFF, false, "{CHECKER}"}, {0xBA, true, "{TICK}"}, {0xA6, true, "\xe2\x96\x92"},
  };
  for (const EntryCase& c : cases)
    EXPECT_EQ(styledEntry(static_cast<std::uint8_t>(c.code), c.inQuote, Charset::kLower, true), c.written)
        << std::hex << c.code << " " << c.inQuote;
}

TEST(StyledEntry, UpperSetWithoutUnicodeIsTheOrdinaryListing) {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    for (const bool inQuote : {false, true}) {
      const auto byte = static_cast<std::uint8_t>(code);
      EXPECT_EQ(styledEntry(byte, inQuote, Charset::kUpper, false), charTables().textEntry(byte, inQuote));
    }
  }
}

}  // namespace lumvane
