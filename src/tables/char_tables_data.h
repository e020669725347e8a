/// The built-in data of the character tables, and the function that makes CharTables of it while the
/// program is compiled; the page's entries are made of the same tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "tables/char_tables.h"

namespace lumvane {

namespace char_tables_data {

// Control codes 0x00-0x1F, the same inside and outside quotes.
inline constexpr std::string_view kControlGrid[32] = {
    "{SYM}", "{SYM}", "{SYM}", "{STOP}",  "{SYM}", "{WHT}", "{SYM}",  "{SYM}",    "{DIS}",  "{ENA}", "{SYM}",
    "{SYM}", "{SYM}", "{SYM}", "{LOWER}", "{SYM}", "{SYM}", "{DOWN}", "{RVS ON}", "{HOME}", "{DEL}", "{SYM}",
    "{SYM}", "{SYM}", "{SYM}", "{SYM}",   "{SYM}", "{SYM}", "{RED}",  "{RIGHT}",  "{GRN}",  "{BLU}",
};

// Both bounds are inclusive and also fix the size of kKeywords, whose entry for a token is at code
// - 0x80: 0x99 gives index 25, "PRINT".
inline constexpr unsigned kFirstKeyword = 0x80;
inline constexpr unsigned kLastKeyword = 0xDD;
// Stands apart from the run of keyword tokens, so it has no place in kKeywords; textOutsideOf and
// the keyword flags each test for it separately.
inline constexpr unsigned kPiToken = 0xFF;

// Tokens 0x80-0xCB are the VIC-20's own BASIC; 0xCC-0xDD come with the Super Expander cartridge.
inline constexpr std::string_view kKeywords[kLastKeyword - kFirstKeyword + 1] = {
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

// What codes 0x80-0xDF mean inside quotes: colour, cursor, function keys and graphics characters.
inline constexpr unsigned kFirstInside = 0x80;
// Position is meaning here: the entry for a code is at code - 0x80, so 0x93 gives index 19,
// "{CLR}". An entry inserted or dropped shifts all those after it.
inline constexpr std::string_view kInsideGrid[96] = {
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

// The fallback of textOutsideOf for codes with no rendering of their own, such as 0x60 to 0x7F.
inline constexpr std::string_view kSym = "{SYM}";
inline constexpr unsigned kQuote = 0x22;

// How a range of codes is rendered in a graphics table.
enum class Graphic {
  kSameAsText,  // the text table's entry of the same side
  kBlank,       // a single blank
  kImage,       // a bitmap whose name is the code plus `value` (mod 256)
  kNamedImage,  // the bitmap whose name is `value`
};

// A run of codes with both ends included. `value` is an offset for kImage and a bitmap number for
// kNamedImage; the other two kinds ignore it.
struct GraphicRange {
  unsigned first;
  unsigned last;
  Graphic kind;
  int value;
};

// Outside quotes, 0x80 to 0xDD stay text because they are keyword tokens. The ranges must cover
// 0x00 to 0xFF without a gap, since a code left out would keep an empty text and no image.
inline constexpr GraphicRange kGraphicsOutside_[] = {
    {0x00, 0x00, Graphic::kBlank, 0},         {0x01, 0x1F, Graphic::kImage, 0x80},
    {0x20, 0x5B, Graphic::kSameAsText, 0},    {0x5C, 0x5C, Graphic::kNamedImage, 0x2C},
    {0x5D, 0x5D, Graphic::kSameAsText, 0},    {0x5E, 0x5E, Graphic::kNamedImage, 0x2E},
    {0x5F, 0x5F, Graphic::kNamedImage, 0x2F}, {0x60, 0x7F, Graphic::kImage, -0x20},
    {0x80, 0xDD, Graphic::kSameAsText, 0},    {0xDE, 0xDF, Graphic::kImage, -0x80},
    {0xE0, 0xE0, Graphic::kBlank, 0},         {0xE1, 0xFE, Graphic::kImage, -0x80},
    {0xFF, 0xFF, Graphic::kNamedImage, 0x5E},
};

// Differs from the outside table only from 0x80 to 0xDF, where codes are characters rather than
// tokens. Different codes may share a bitmap: 0x60 - 0x20 and 0xC0 - 0x80 both give 0x40.
inline constexpr GraphicRange kGraphicsInside_[] = {
    {0x00, 0x00, Graphic::kBlank, 0},         {0x01, 0x1F, Graphic::kImage, 0x80},
    {0x20, 0x5B, Graphic::kSameAsText, 0},    {0x5C, 0x5C, Graphic::kNamedImage, 0x2C},
    {0x5D, 0x5D, Graphic::kSameAsText, 0},    {0x5E, 0x5E, Graphic::kNamedImage, 0x2E},
    {0x5F, 0x5F, Graphic::kNamedImage, 0x2F}, {0x60, 0x7F, Graphic::kImage, -0x20},
    {0x80, 0x9F, Graphic::kImage, 0x40},      {0xA0, 0xA0, Graphic::kBlank, 0},
    {0xA1, 0xBF, Graphic::kImage, -0x40},     {0xC0, 0xDF, Graphic::kImage, -0x80},
    {0xE0, 0xE0, Graphic::kBlank, 0},         {0xE1, 0xFE, Graphic::kImage, -0x80},
    {0xFF, 0xFF, Graphic::kNamedImage, 0x5E},
};

// The characters that stand for themselves, codes 0x20 to 0x5D, so that such a code's entry is a view
// of one of them. The quote (0x22) and the pound sign (0x5C) have entries of their own.
inline constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]";
// Checks at compile time that position i holds character 0x20 + i, which the index arithmetic in
// textOutsideOf relies on; a missing or swapped character stops the build.
static_assert([] {
  for (unsigned i = 0; i < kPrintable.size(); ++i) {
    if (kPrintable[i] != static_cast<char>(0x20 + i)) return false;
  }
  return kPrintable.size() == 0x5E - 0x20;
}());

// Takes codes 0 to 255. The tests run in order, and each relies on the ones before it: once codes
// below 0x20 are gone, code - 0x20 cannot wrap around.
constexpr std::string_view textOutsideOf(unsigned code) {
  if (code < 0x20) return kControlGrid[code];
  // Must precede the printable range, which includes 0x22 and would otherwise return the quote
  // character instead of an empty entry.
  if (code == kQuote) return std::string_view();
  if (code <= 0x5B || code == 0x5D) return kPrintable.substr(code - 0x20, 1);
  if (code == 0x5C) return "{POUND}";
  if (code == 0x5E) return "^";
  if (code == 0x5F) return "{L ARROW}";
  if (code >= kFirstKeyword && code <= kLastKeyword) return kKeywords[code - kFirstKeyword];
  if (code == kPiToken) return "{PI}";
  return kSym;
}

// Handles just the codes that read differently inside quotes and leaves the rest to textOutsideOf.
// So 0x5E is "{U ARROW}" here but "^" outside, while 0xFF is "{PI}" on both sides.
constexpr std::string_view textInsideOf(unsigned code) {
  if (code == 0x5E) return "{U ARROW}";
  if (code >= kFirstInside && code < kFirstInside + 96) return kInsideGrid[code - kFirstInside];
  return textOutsideOf(code);
}

// Expands the ranges into one entry per code. The entries keep the views that `textOf` returns, so
// it must return views of data with static lifetime, as both text functions do.
constexpr void fillGraphics(std::array<CharTables::GraphicsEntry, kCodeCount>& table,
                            const GraphicRange* ranges, std::size_t rangeCount,
                            std::string_view (*textOf)(unsigned)) {
  for (std::size_t r = 0; r < rangeCount; ++r) {
    const GraphicRange& range = ranges[r];
    for (unsigned code = range.first; code <= range.last; ++code) {
      CharTables::GraphicsEntry& entry = table[code];
      // Set for every kind first, so that an entry with an image also carries its mnemonic: 0x5C
      // gets "{POUND}" along with image 0x2C.
      entry.text = textOf(code);
      switch (range.kind) {
        case Graphic::kSameAsText:
          break;
        case Graphic::kBlank:
          // Replaces the mnemonic, so that 0xA0 inside quotes becomes a blank instead of "{^SPC}".
          // The image stays -1.
          entry.text = " ";
          break;
        case Graphic::kImage:
          // The sum is taken as a signed int because `value` can be negative: 0xE1 - 0x80 gives
          // 0x61. The mask keeps the result within 0 to 255, so it can never be mistaken for the
          // -1 that means no image.
          entry.image = static_cast<std::int16_t>((static_cast<int>(code) + range.value) & 0xFF);
          break;
        case Graphic::kNamedImage:
          entry.image = static_cast<std::int16_t>(range.value);
          break;
      }
    }
  }
}

// Goes through both text functions for every code, so a new or longer entry in any of the grids is
// covered too.
constexpr bool textEntriesFit() {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    if (textOutsideOf(code).size() > CharTables::kLongestTextEntry) return false;
    if (textInsideOf(code).size() > CharTables::kLongestTextEntry) return false;
  }
  return true;
}
// compileCharTables depends on this: a longer entry would be cut off at the end of its slot while
// textSize still recorded its full length, and textEntry would then give a view reaching past the
// slot.
static_assert(textEntriesFit(), "every text entry fits its slot");

// Runs in two stages: the text slots, sizes and keyword flags code by code, then the graphics
// tables range by range. The text is copied into the slots, whereas graphics entries refer to the
// original strings.
constexpr CharTables compileCharTables() {
  CharTables tables;
  for (unsigned code = 0; code < kCodeCount; ++code) {
    for (const bool inQuote : {false, true}) {
      const std::string_view entry = inQuote ? textInsideOf(code) : textOutsideOf(code);
      auto& slot = tables.text[inQuote][code];
      // Fills the slot to its end, so textSlot can be copied whole. For "GO" that is two letters
      // and 14 blanks.
      for (std::size_t i = 0; i < slot.size(); ++i) slot[i] = i < entry.size() ? entry[i] : ' ';
      // The padding hides where an entry ends, so its length is kept here; the quote has length 0
      // and an all-blank slot.
      tables.textSize[inQuote][code] = static_cast<std::uint8_t>(entry.size());
    }
    // Depends on the code alone, so a caller must itself take into account whether the code stands
    // inside quotes.
    tables.keyword[code] = (code >= kFirstKeyword && code <= kLastKeyword) || code == kPiToken;
  }
  // Index 0 is outside quotes and 1 is inside, matching the bool that the accessors use as an
  // index. Each range table must be paired with the text function of its own side.
  fillGraphics(tables.graphics[0], kGraphicsOutside_, std::size(kGraphicsOutside_), textOutsideOf);
  fillGraphics(tables.graphics[1], kGraphicsInside_, std::size(kGraphicsInside_), textInsideOf);
  return tables;
}

}  // namespace char_tables_data

using char_tables_data::compileCharTables;

}  // namespace lumvane
