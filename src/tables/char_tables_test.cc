/*
 * Checks the tables that give a byte of a listing line its text, its look and, on a page with
 * graphics, its bitmap, each time for the code outside quotes and inside them. The expected values
 * come from grids, name ranges and edge rows kept here, and the tests sweep the codes of both
 * sides against them. Two helpers label a failure, and one works out the bitmap a code should
 * have. The tests only read the shared tables, so they can run in any order. A changed entry may
 * need its new value in a grid as well as in the ranges or rows that cover the same code.
 */
#include "tables/char_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumvane {

namespace {

const CharTables& tables() { return charTables(); }

std::string hex2(unsigned value) {
  // Two digits and the closing null. The mask in the next call keeps the value to one byte, so the
  // text is never cut.
  char buffer[3];
  std::snprintf(buffer, sizeof buffer, "%02x", value & 0xFF);
  return buffer;
}

// Label for SCOPED_TRACE, so that a failure deep in a sweep names its code and side, as in "code
// 5e inside".
std::string where(unsigned code, bool inQuote) {
  return "code " + hex2(code) + (inQuote ? " inside" : " outside");
}

// Written out literally, so that a fault in the tables cannot hide behind the rule that made them.
const char* const kControlGrid[32] = {
    "{SYM}", "{SYM}", "{SYM}", "{STOP}",  "{SYM}", "{WHT}", "{SYM}",  "{SYM}",    "{DIS}",  "{ENA}", "{SYM}",
    "{SYM}", "{SYM}", "{SYM}", "{LOWER}", "{SYM}", "{SYM}", "{DOWN}", "{RVS ON}", "{HOME}", "{DEL}", "{SYM}",
    "{SYM}", "{SYM}", "{SYM}", "{SYM}",   "{SYM}", "{SYM}", "{RED}",  "{RIGHT}",  "{GRN}",  "{BLU}",
};

// Indexed by code - 0x80, so REM, the token 0x8F, is entry 15 and RDOT, the last token 0xDD, is
// entry 93. An entry left out would shift all later ones and leave a null pointer at the end.
const char* const kKeywordGrid[0xDE - 0x80] = {
    "END",     "FOR",     "NEXT",   "DATA",   "INPUT#", "INPUT", "DIM",   "READ",   "LET",  "GOTO",  "RUN",
    "IF",      "RESTORE", "GOSUB",  "RETURN", "REM",    "STOP",  "ON",    "WAIT",   "LOAD", "SAVE",  "VERIFY",
    "DEF",     "POKE",    "PRINT#", "PRINT",  "CONT",   "LIST",  "CLR",   "CMD",    "SYS",  "OPEN",  "CLOSE",
    "GET",     "NEW",     "TAB(",   "TO",     "FN",     "SPC(",  "THEN",  "NOT",    "STEP", "+",     "-",
    "*",       "/",       "^",      "AND",    "OR",     ">",     "=",     "<",      "SGN",  "INT",   "ABS",
    "USR",     "FRE",     "POS",    "SQR",    "RND",    "LOG",   "EXP",   "COS",    "SIN",  "TAN",   "ATN",
    "PEEK",    "LEN",     "STR$",   "VAL",    "ASC",    "CHR$",  "LEFT$", "RIGHT$", "MID$", "GO",    "KEY",
    "GRAPHIC", "SCNCLR",  "CIRCLE", "DRAW",   "REGION", "COLOR", "POINT", "SOUND",  "CHAR", "PAINT", "RPOT",
    "RPEN",    "RSND",    "RCOLR",  "RGR",    "RJOY",   "RDOT",
};

// Also indexed by code - 0x80, but two entries longer than the keyword grid, since 0xDE and 0xDF
// have names inside quotes and are no tokens outside.
const char* const kInsideGrid[0xE0 - 0x80] = {
    "{SYM}",     "{C=1}",    "{SYM}",  "{RUN}", "{SYM}",   "{F1}",  "{F3}",  "{F5}",  "{F7}",      "{F2}",
    "{F4}",      "{F6}",     "{F8}",   "{SYM}", "{UPPER}", "{SYM}", "{BLK}", "{UP}",  "{RVS OFF}", "{CLR}",
    "{INST}",    "{C=2}",    "{C=3}",  "{C=4}", "{C=5}",   "{C=6}", "{C=7}", "{C=8}", "{PUR}",     "{LEFT}",
    "{YEL}",     "{CYN}",    "{^SPC}", "{C=K}", "{C=I}",   "{C=T}", "{C=@}", "{C=G}", "{C=+}",     "{C=M}",
    "{C=POUND}", "{^POUND}", "{C=N}",  "{C=Q}", "{C=D}",   "{C=Z}", "{C=S}", "{C=P}", "{C=A}",     "{C=E}",
    "{C=R}",     "{C=W}",    "{C=H}",  "{C=J}", "{C=L}",   "{C=Y}", "{C=U}", "{C=O}", "{^@}",      "{C=F}",
    "{C=C}",     "{C=X}",    "{C=V}",  "{C=B}", "{^*}",    "{^A}",  "{^B}",  "{^C}",  "{^D}",      "{^E}",
    "{^F}",      "{^G}",     "{^H}",   "{^I}",  "{^J}",    "{^K}",  "{^L}",  "{^M}",  "{^N}",      "{^O}",
    "{^P}",      "{^Q}",     "{^R}",   "{^S}",  "{^T}",    "{^U}",  "{^V}",  "{^W}",  "{^X}",      "{^Y}",
    "{^Z}",      "{^+}",     "{C=-}",  "{^-}",  "{^RET}",  "{C=*}",
};

// Which bitmap each code names on a side with graphics: a code range and the offset added (mod 256),
// or a fixed name. Codes in no range are not images.
struct NameRange {
  // Both ends belong to the range.
  unsigned first;
  unsigned last;
  int offset;
  int fixedName;  // -1 when the offset applies
};
// The ranges do not overlap, so their order does not matter. The gaps matter: 0x00 and 0xE0 are
// blanks, and 0x80 to 0xDD are keywords, which have no picture.
const std::vector<NameRange> kNamesOutside = {
    {0x01, 0x1F, 0x80, -1},  {0x5C, 0x5C, 0, 0x2C},   {0x5E, 0x5E, 0, 0x2E},   {0x5F, 0x5F, 0, 0x2F},
    {0x60, 0x7F, -0x20, -1}, {0xDE, 0xDF, -0x80, -1}, {0xE1, 0xFE, -0x80, -1}, {0xFF, 0xFF, 0, 0x5E},
};
// Inside quotes the token range has pictures too, in three pieces with offsets of their own. The
// gap at 0xA0 is the shifted blank, which is written as a space.
const std::vector<NameRange> kNamesInside = {
    {0x01, 0x1F, 0x80, -1},  {0x5C, 0x5C, 0, 0x2C},  {0x5E, 0x5E, 0, 0x2E},   {0x5F, 0x5F, 0, 0x2F},
    {0x60, 0x7F, -0x20, -1}, {0x80, 0x9F, 0x40, -1}, {0xA1, 0xBF, -0x40, -1}, {0xC0, 0xDF, -0x80, -1},
    {0xE1, 0xFE, -0x80, -1}, {0xFF, 0xFF, 0, 0x5E},
};

// Gives the expected bitmap number, or -1, the same value the tables use for an entry without an
// image.
int bitmapName(unsigned code, bool inQuote) {
  for (const NameRange& r : inQuote ? kNamesInside : kNamesOutside) {
    if (code >= r.first && code <= r.last) {
      // The added 256 and the mask keep the sum within a byte for negative offsets: 0x60 with
      // -0x20 gives 0x140, masked to 0x40, and 0x80 inside quotes with 0x40 gives 0xC0.
      return r.fixedName >= 0 ? r.fixedName : static_cast<int>((code + 256 + r.offset) & 0xFF);
    }
  }
  return -1;
}

// Holds for the outside of quotes only. Pi at 0xFF counts as a keyword although it lies apart from
// the run that ends at 0xDD.
bool isToken(unsigned code) { return (code >= 0x80 && code <= 0xDD) || code == 0xFF; }

}  // namespace

TEST(CharTables, TextEntriesAreShortAsciiWithoutQuote) {
  for (const bool inQuote : {false, true}) {
    for (unsigned code = 0; code < kCodeCount; ++code) {
      SCOPED_TRACE(where(code, inQuote));
      const std::string_view entry = tables().textEntry(static_cast<std::uint8_t>(code), inQuote);
      EXPECT_LE(entry.size(), CharTables::kLongestTextEntry);
      // The quote is the one code without text, on both sides; an empty entry elsewhere would make
      // a character vanish from the listing.
      EXPECT_EQ(entry.empty(), code == 0x22);
      for (const char c : entry) {
        // The two bounds together also reject bytes above 0x7F, whether char is signed (they are
        // negative and fail here) or unsigned (they fail the next check).
        EXPECT_GE(c, 0x20);
        EXPECT_LT(c, 0x7F);
        EXPECT_NE(c, '"');
      }
    }
  }
}

// A slot has a fixed width, so a reader may copy it whole and then advance by the size of the
// entry. That works only if the bytes after the entry are blanks and not leftovers.
TEST(CharTables, SlotHoldsTheEntryAndBlanksAfterIt) {
  for (const bool inQuote : {false, true}) {
    for (unsigned code = 0; code < kCodeCount; ++code) {
      SCOPED_TRACE(where(code, inQuote));
      const auto byte = static_cast<std::uint8_t>(code);
      // The view takes the full slot width and does not look for a null, so textSlot must point at
      // that many readable characters.
      const std::string_view slot(tables().textSlot(byte, inQuote), CharTables::kLongestTextEntry);
      const std::string_view entry = tables().textEntry(byte, inQuote);
      EXPECT_EQ(slot.substr(0, entry.size()), entry);
      // For "{SYM}" the slot must go on with kLongestTextEntry - 5 blanks; for the quote, whose
      // entry is empty, the whole slot is blank.
      EXPECT_EQ(slot.substr(entry.size()), std::string(CharTables::kLongestTextEntry - entry.size(), ' '));
    }
  }
}

// One grid serves both sides, because quotes change nothing for the codes below 0x20.
TEST(CharTables, ControlGridOnBothSides) {
  for (unsigned code = 0; code < 32; ++code) {
    for (const bool inQuote : {false, true}) {
      SCOPED_TRACE(where(code, inQuote));
      EXPECT_EQ(tables().textEntry(static_cast<std::uint8_t>(code), inQuote), kControlGrid[code]);
    }
  }
}

// The first two loops end at different codes, 0xDD and 0xDF, to match the lengths of their grids;
// running the first one further would read past the keyword grid.
TEST(CharTables, KeywordGridOutsideQuotesAndGridInside) {
  for (unsigned code = 0x80; code <= 0xDD; ++code) {
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(tables().textEntry(static_cast<std::uint8_t>(code), false), kKeywordGrid[code - 0x80]);
  }
  for (unsigned code = 0x80; code <= 0xDF; ++code) {
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(tables().textEntry(static_cast<std::uint8_t>(code), true), kInsideGrid[code - 0x80]);
  }
  // The letters of the inside grid follow their order, a check on the grid as written here.
  for (unsigned code = 0xC1; code <= 0xDA; ++code) {
    // Taking off 0x80 gives the letter itself: 0xC1 becomes 0x41, so the expected text is "{^A}".
    EXPECT_EQ(tables().textEntry(static_cast<std::uint8_t>(code), true),
              std::string("{^") + static_cast<char>(code - 0x80) + "}");
  }
}

// Covers the codes the grids leave out: 0x60 to 0x7F on both sides, then from 0xDE outside quotes
// and from 0xE0 inside them. The loop stops at 0xFE because 0xFF is pi, checked after it.
TEST(CharTables, SymbolWhereNoOtherEntryIs) {
  for (unsigned code = 0x60; code <= 0xFE; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    SCOPED_TRACE(hex2(code));
    if (!isToken(code)) {
      EXPECT_EQ(tables().textEntry(byte, false), "{SYM}");
    }
    if (code < 0x80 || code >= 0xE0) {
      EXPECT_EQ(tables().textEntry(byte, true), "{SYM}");
    }
  }
  EXPECT_EQ(tables().textEntry(0xFF, false), "{PI}");
  EXPECT_EQ(tables().textEntry(0xFF, true), "{PI}");
}

// Every code from 0x20 to 0x5F is its own text except the four overridden below. Of these only
// 0x5E depends on the side: outside quotes it stays "^", the power operator.
TEST(CharTables, PrintableCharactersStandForThemselves) {
  for (unsigned code = 0x20; code <= 0x5F; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    SCOPED_TRACE(hex2(code));
    for (const bool inQuote : {false, true}) {
      std::string expected(1, static_cast<char>(code));
      if (code == 0x22) expected = "";
      if (code == 0x5C) expected = "{POUND}";
      if (code == 0x5E) expected = inQuote ? "{U ARROW}" : "^";
      if (code == 0x5F) expected = "{L ARROW}";
      EXPECT_EQ(tables().textEntry(byte, inQuote), expected) << (inQuote ? "inside" : "outside");
    }
  }
}

// Codes are collected in ascending order, so comparing the vectors finds a missing keyword as well
// as an extra one. The result is the 94 tokens and pi.
TEST(CharTables, KeywordsAreTheTokensAndPi) {
  std::vector<unsigned> keywords;
  for (unsigned code = 0; code < kCodeCount; ++code) {
    if (tables().isKeyword(static_cast<std::uint8_t>(code))) keywords.push_back(code);
  }
  std::vector<unsigned> expected;
  for (unsigned code = 0x80; code <= 0xDD; ++code) expected.push_back(code);
  expected.push_back(0xFF);
  EXPECT_EQ(keywords, expected);
}

// The blank and the quote, whose text the listings write themselves, want no colour; inside quotes
// everything else is quoted, outside the tokens and pi are keywords and the rest plain.
TEST(CharTables, LooksFollowTheKeywordsAndTheQuotes) {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const bool noColor = code == 0x20 || code == 0x22;
    const bool keyword = (code >= 0x80 && code <= 0xDD) || code == 0xFF;
    // The keyword flag plays no part here: inside quotes 0x99 is a quoted character and not PRINT.
    EXPECT_EQ(tables().look(byte, true), noColor ? CharTables::kBlank : CharTables::kQuoted)
        << where(code, true);
    EXPECT_EQ(tables().look(byte, false), noColor   ? CharTables::kBlank
                                          : keyword ? CharTables::kKeyword
                                                    : CharTables::kPlain)
        << where(code, false);
  }
}

TEST(CharTables, EdgeCaseEntries) {
  // What one side expects: text is the plain listing entry, while graphicsText and image are the
  // two halves of the graphics entry, with -1 for no image.
  struct Side {
    const char* text;
    const char* graphicsText;
    int image;
  };
  // Rows sit mostly where a rule starts, stops or changes. 0xDD and 0xDE, for instance, are the
  // last token and the first code after it, and 0xA0 is CLOSE outside quotes but a blank inside.
  const struct {
    unsigned code;
    Side outside;
    Side inside;
  } cases[] = {
      {0x00, {"{SYM}", " ", -1}, {"{SYM}", " ", -1}},
      {0x0A, {"{SYM}", "{SYM}", 0x8A}, {"{SYM}", "{SYM}", 0x8A}},
      {0x12, {"{RVS ON}", "{RVS ON}", 0x92}, {"{RVS ON}", "{RVS ON}", 0x92}},
      {0x22, {"", "", -1}, {"", "", -1}},
      {0x26, {"&", "&", -1}, {"&", "&", -1}},
      {0x3C, {"<", "<", -1}, {"<", "<", -1}},
      {0x5C, {"{POUND}", "{POUND}", 0x2C}, {"{POUND}", "{POUND}", 0x2C}},
      {0x5E, {"^", "^", 0x2E}, {"{U ARROW}", "{U ARROW}", 0x2E}},
      {0x5F, {"{L ARROW}", "{L ARROW}", 0x2F}, {"{L ARROW}", "{L ARROW}", 0x2F}},
      {0x60, {"{SYM}", "{SYM}", 0x40}, {"{SYM}", "{SYM}", 0x40}},
      {0x7E, {"{SYM}", "{SYM}", 0x5E}, {"{SYM}", "{SYM}", 0x5E}},
      {0x80, {"END", "END", -1}, {"{SYM}", "{SYM}", 0xC0}},
      {0x93, {"LOAD", "LOAD", -1}, {"{CLR}", "{CLR}", 0xD3}},
      {0x9F, {"OPEN", "OPEN", -1}, {"{CYN}", "{CYN}", 0xDF}},
      {0xA0, {"CLOSE", "CLOSE", -1}, {"{^SPC}", " ", -1}},
      {0xA1, {"GET", "GET", -1}, {"{C=K}", "{C=K}", 0x61}},
      {0xA8, {"NOT", "NOT", -1}, {"{C=POUND}", "{C=POUND}", 0x68}},
      {0xB3, {"<", "<", -1}, {"{C=W}", "{C=W}", 0x73}},
      {0xC0, {"TAN", "TAN", -1}, {"{^*}", "{^*}", 0x40}},
      {0xDD, {"RDOT", "RDOT", -1}, {"{^-}", "{^-}", 0x5D}},
      {0xDE, {"{SYM}", "{SYM}", 0x5E}, {"{^RET}", "{^RET}", 0x5E}},
      {0xDF, {"{SYM}", "{SYM}", 0x5F}, {"{C=*}", "{C=*}", 0x5F}},
      {0xE0, {"{SYM}", " ", -1}, {"{SYM}", " ", -1}},
      {0xE1, {"{SYM}", "{SYM}", 0x61}, {"{SYM}", "{SYM}", 0x61}},
      {0xFE, {"{SYM}", "{SYM}", 0x7E}, {"{SYM}", "{SYM}", 0x7E}},
      {0xFF, {"{PI}", "{PI}", 0x5E}, {"{PI}", "{PI}", 0x5E}},
  };
  for (const auto& c : cases) {
    const auto code = static_cast<std::uint8_t>(c.code);
    for (const bool inQuote : {false, true}) {
      SCOPED_TRACE(where(c.code, inQuote));
      const Side& side = inQuote ? c.inside : c.outside;
      EXPECT_EQ(tables().textEntry(code, inQuote), side.text);
      const CharTables::GraphicsEntry graphics = tables().htmlEntry(code, true, inQuote);
      // The text stays filled in when there is an image, because the page uses it as the mnemonic
      // of the picture.
      EXPECT_EQ(graphics.text, side.graphicsText);
      EXPECT_EQ(graphics.image, side.image);
    }
  }
}

// Every graphics entry rebuilt from the name ranges: an image with the text entry as its mnemonic,
// a blank, or the text entry itself.
TEST(CharTables, GraphicsEntriesFollowTheNameRanges) {
  for (const bool inQuote : {false, true}) {
    for (unsigned code = 0; code < kCodeCount; ++code) {
      SCOPED_TRACE(where(code, inQuote));
      const auto byte = static_cast<std::uint8_t>(code);
      const CharTables::GraphicsEntry graphics = tables().htmlEntry(byte, true, inQuote);
      // 0xA0 is a blank only inside quotes, since outside them it is the keyword CLOSE.
      const bool blank = code == 0x00 || code == 0xE0 || (inQuote && code == 0xA0);
      EXPECT_EQ(graphics.image, bitmapName(code, inQuote));
      EXPECT_EQ(graphics.text, blank ? std::string_view(" ") : tables().textEntry(byte, inQuote));
    }
  }
}

// A set is used because several codes share a bitmap: 0x60, and 0xC0 inside quotes, both give
// 0x40. A number outside the expected set would be a picture that no rule here names.
TEST(CharTables, ExactlyTheNamedBitmapsOccur) {
  std::set<int> names;
  for (const bool inQuote : {false, true}) {
    for (unsigned code = 0; code < kCodeCount; ++code) {
      const int image = tables().htmlEntry(static_cast<std::uint8_t>(code), true, inQuote).image;
      if (image >= 0) names.insert(image);
    }
  }
  // The fixed names of the pound sign and the two arrows; the fixed name of pi, 0x5E, already
  // falls in the first range below.
  std::set<int> expected = {0x2C, 0x2E, 0x2F};
  for (int n = 0x40; n <= 0x5F; ++n) expected.insert(n);
  // Starts at 0x61, and the next range at 0x81, because the codes that would give 0x60 and 0x80
  // are blanks. The last number, 0x7F, comes only from 0xBF inside quotes.
  for (int n = 0x61; n <= 0x7F; ++n) expected.insert(n);
  for (int n = 0x81; n <= 0x9F; ++n) expected.insert(n);
  for (int n = 0xC0; n <= 0xDF; ++n) expected.insert(n);
  EXPECT_EQ(names, expected);
}

// With graphics off even the blanks show their names: 0x00 is "{SYM}" here and a space on a page
// with graphics.
TEST(CharTables, WithoutGraphicsThePageTakesTheTextEntry) {
  for (const bool inQuote : {false, true}) {
    for (unsigned code = 0; code < kCodeCount; ++code) {
      SCOPED_TRACE(where(code, inQuote));
      const auto byte = static_cast<std::uint8_t>(code);
      const CharTables::GraphicsEntry entry = tables().htmlEntry(byte, false, inQuote);
      EXPECT_EQ(entry.text, tables().textEntry(byte, inQuote));
      EXPECT_EQ(entry.image, -1);
    }
  }
}

// Outside the listed codes a caller may ignore the quote state. Both renderings are checked, as
// each has its own entries.
TEST(CharTables, SidesDifferOnlyAtUpArrowAndTheTokenRange) {
  std::vector<unsigned> expected = {0x5E};
  for (unsigned code = 0x80; code <= 0xDF; ++code) expected.push_back(code);
  for (const bool graphics : {false, true}) {
    std::vector<unsigned> differing;
    for (unsigned code = 0; code < kCodeCount; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      const CharTables::GraphicsEntry outside = tables().htmlEntry(byte, graphics, false);
      const CharTables::GraphicsEntry inside = tables().htmlEntry(byte, graphics, true);
      // Text and image must both be compared: 0xDE has the bitmap 0x5E on both sides and differs
      // only in its mnemonic. Without graphics both images are -1, so the text decides.
      if (outside.text != inside.text || outside.image != inside.image) differing.push_back(code);
    }
    EXPECT_EQ(differing, expected) << (graphics ? "graphics" : "text");
  }
}

// The page must escape these; no other entry holds a character that markup gives a meaning to.
TEST(CharTables, OnlyFiveCodesHoldAmpersandOrBrackets) {
  // The side belongs to the key, because 0xB1 and 0xB3 are the operators > and < outside quotes
  // and harmless mnemonics inside them.
  std::set<std::pair<unsigned, bool>> found;
  for (const bool inQuote : {false, true}) {
    for (unsigned code = 0; code < kCodeCount; ++code) {
      const std::string_view entry = tables().textEntry(static_cast<std::uint8_t>(code), inQuote);
      if (entry.find_first_of("&<>") == std::string_view::npos) continue;
      found.insert({code, inQuote});
      // Such an entry is the markup character alone, so escaping it replaces the whole text.
      EXPECT_EQ(entry.size(), 1u) << where(code, inQuote);
    }
  }
  const std::set<std::pair<unsigned, bool>> expected = {
      {0x26, false}, {0x26, true}, {0x3C, false}, {0x3C, true},
      {0x3E, false}, {0x3E, true}, {0xB1, false}, {0xB3, false},
  };
  EXPECT_EQ(found, expected);
}

}  // namespace lumvane
