#include "tables/char_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const CharTables& loaded() {
  static CharTables tables;
  static const bool done = (loadCharTables(tables), true);
  (void)done;
  return tables;
}

const std::array<std::string_view, kCodeCount>& table(int graphics, int inside) {
  const CharTables& t = loaded();
  if (graphics == 0) return inside == 0 ? t.textOutside : t.textInside;
  return inside == 0 ? t.graphicsOutside : t.graphicsInside;
}

const char* const kTableNames[2][2] = {{"textOutside", "textInside"}, {"graphicsOutside", "graphicsInside"}};

std::string hex2(unsigned value) {
  char buffer[3];
  std::snprintf(buffer, sizeof buffer, "%02x", value & 0xFF);
  return buffer;
}

bool inRanges(unsigned code, const std::vector<std::pair<unsigned, unsigned>>& ranges) {
  for (const auto& r : ranges) {
    if (code >= r.first && code <= r.second) return true;
  }
  return false;
}

// Written out literally, so that a fault in the generated tables cannot hide behind the same rule.
const char* const kControlGrid[32] = {
    "{SYM}", "{SYM}",  "{SYM}",    "{STOP}", "{SYM}", "{WHT}",   "{SYM}",   "{SYM}",
    "{DIS}", "{ENA}",  "{SYM}",    "{SYM}",  "{SYM}", "{SYM}",   "{LOWER}", "{SYM}",
    "{SYM}", "{DOWN}", "{RVS ON}", "{HOME}", "{DEL}", "{SYM}",   "{SYM}",   "{SYM}",
    "{SYM}", "{SYM}",  "{SYM}",    "{SYM}",  "{RED}", "{RIGHT}", "{GRN}",   "{BLU}",
};

const char* const kKeywordGrid[0xDE - 0x80] = {
    "END",   "FOR",    "NEXT", "DATA", "INPUT#", "INPUT",   "DIM",    "READ",
    "LET",   "GOTO",   "RUN",  "IF",   "RESTORE", "GOSUB",  "RETURN", "REM",
    "STOP",  "ON",     "WAIT", "LOAD", "SAVE",   "VERIFY",  "DEF",    "POKE",
    "PRINT#", "PRINT", "CONT", "LIST", "CLR",    "CMD",     "SYS",    "OPEN",
    "CLOSE", "GET",    "NEW",  "TAB(", "TO",     "FN",      "SPC(",   "THEN",
    "NOT",   "STEP",   "+",    "-",    "*",      "/",       "^",      "AND",
    "OR",    ">",      "=",    "<",    "SGN",    "INT",     "ABS",    "USR",
    "FRE",   "POS",    "SQR",  "RND",  "LOG",    "EXP",     "COS",    "SIN",
    "TAN",   "ATN",    "PEEK", "LEN",  "STR$",   "VAL",     "ASC",    "CHR$",
    "LEFT$", "RIGHT$", "MID$", "GO",   "KEY",    "GRAPHIC", "SCNCLR", "CIRCLE",
    "DRAW",  "REGION", "COLOR", "POINT", "SOUND", "CHAR",   "PAINT",  "RPOT",
    "RPEN",  "RSND",   "RCOLR", "RGR",  "RJOY",  "RDOT",
};

const char* const kInsideGrid[0xE0 - 0x80] = {
    "{SYM}",     "{C=1}",    "{SYM}",     "{RUN}", "{SYM}",  "{F1}",    "{F3}",    "{F5}",
    "{F7}",      "{F2}",     "{F4}",      "{F6}",  "{F8}",   "{SYM}",   "{UPPER}", "{SYM}",
    "{BLK}",     "{UP}",     "{RVS OFF}", "{CLR}", "{INST}", "{C=2}",   "{C=3}",   "{C=4}",
    "{C=5}",     "{C=6}",    "{C=7}",     "{C=8}", "{PUR}",  "{LEFT}",  "{YEL}",   "{CYN}",
    "{^SPC}",    "{C=K}",    "{C=I}",     "{C=T}", "{C=@}",  "{C=G}",   "{C=+}",   "{C=M}",
    "{C=POUND}", "{^POUND}", "{C=N}",     "{C=Q}", "{C=D}",  "{C=Z}",   "{C=S}",   "{C=P}",
    "{C=A}",     "{C=E}",    "{C=R}",     "{C=W}", "{C=H}",  "{C=J}",   "{C=L}",   "{C=Y}",
    "{C=U}",     "{C=O}",    "{^@}",      "{C=F}", "{C=C}",  "{C=X}",   "{C=V}",   "{C=B}",
    "{^*}",      "{^A}",     "{^B}",      "{^C}",  "{^D}",   "{^E}",    "{^F}",    "{^G}",
    "{^H}",      "{^I}",     "{^J}",      "{^K}",  "{^L}",   "{^M}",    "{^N}",    "{^O}",
    "{^P}",      "{^Q}",     "{^R}",      "{^S}",  "{^T}",   "{^U}",    "{^V}",    "{^W}",
    "{^X}",      "{^Y}",     "{^Z}",      "{^+}",  "{C=-}",  "{^-}",    "{^RET}",  "{C=*}",
};

// The image entries that carry no ALT text.
const std::vector<std::pair<unsigned, unsigned>> kNoAltOutside = {
    {0x01, 0x02}, {0x04, 0x04}, {0x06, 0x07}, {0x0A, 0x0D}, {0x0F, 0x10}, {0x15, 0x1B},
    {0x5E, 0x5E}, {0x60, 0x7F}, {0xDE, 0xDF}, {0xE1, 0xFE},
};
const std::vector<std::pair<unsigned, unsigned>> kNoAltInside = {
    {0x01, 0x02}, {0x04, 0x04}, {0x06, 0x07}, {0x0A, 0x0D}, {0x0F, 0x10}, {0x15, 0x1B},
    {0x60, 0x80}, {0x82, 0x82}, {0x84, 0x84}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0xE1, 0xFE},
};

// Which bitmap each image code names: a code range and the offset added (mod 256), or a fixed name.
struct NameRange {
  unsigned first;
  unsigned last;
  int offset;
  int fixedName;  // -1 when the offset applies
};
const std::vector<NameRange> kNamesOutside = {
    {0x01, 0x1F, 0x80, -1}, {0x5C, 0x5C, 0, 0x2C},  {0x5E, 0x5E, 0, 0x2E},  {0x5F, 0x5F, 0, 0x2F},
    {0x60, 0x7F, -0x20, -1}, {0xDE, 0xDF, -0x80, -1}, {0xE1, 0xFE, -0x80, -1}, {0xFF, 0xFF, 0, 0x5E},
};
const std::vector<NameRange> kNamesInside = {
    {0x01, 0x1F, 0x80, -1},  {0x5C, 0x5C, 0, 0x2C},   {0x5E, 0x5E, 0, 0x2E},   {0x5F, 0x5F, 0, 0x2F},
    {0x60, 0x7F, -0x20, -1}, {0x80, 0x9F, 0x40, -1},  {0xA1, 0xBF, -0x40, -1}, {0xC0, 0xDF, -0x80, -1},
    {0xE1, 0xFE, -0x80, -1}, {0xFF, 0xFF, 0, 0x5E},
};

// The bitmap name of `code` on one side, or -1 when the entry there is no image.
int bitmapName(unsigned code, int inside) {
  for (const NameRange& r : inside == 0 ? kNamesOutside : kNamesInside) {
    if (code >= r.first && code <= r.last) {
      return r.fixedName >= 0 ? r.fixedName : static_cast<int>((code + 256 + r.offset) & 0xFF);
    }
  }
  return -1;
}

std::string withoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

}  // namespace

TEST(CharTables, EveryEntryIsShortAsciiWithoutQuote) {
  std::size_t longest = 0;
  for (int g = 0; g < 2; ++g) {
    for (int q = 0; q < 2; ++q) {
      for (int code = 0; code < kCodeCount; ++code) {
        std::string_view entry = table(g, q)[code];
        SCOPED_TRACE(std::string(kTableNames[g][q]) + " code " + hex2(code));
        EXPECT_LE(entry.size(), 30u);
        EXPECT_EQ(entry.find('"'), std::string::npos);
        for (char c : entry) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
        EXPECT_EQ(entry.empty(), code == 0x22);
        if (entry.size() > longest) longest = entry.size();
      }
    }
  }
  EXPECT_EQ(longest, 30u);
  EXPECT_EQ(loaded().graphicsInside[0xA8], "<IMG SRC=68.bmp ALT={C=POUND}>");
}

TEST(CharTables, ControlGridInBothTextTables) {
  for (unsigned code = 0; code < 32; ++code) {
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(loaded().textOutside[code], kControlGrid[code]);
    EXPECT_EQ(loaded().textInside[code], kControlGrid[code]);
  }
}

TEST(CharTables, KeywordGridInBothOutsideTables) {
  for (unsigned code = 0x80; code <= 0xDD; ++code) {
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(loaded().textOutside[code], kKeywordGrid[code - 0x80]);
    EXPECT_EQ(loaded().graphicsOutside[code], kKeywordGrid[code - 0x80]);
  }
  for (unsigned code = 0xC1; code <= 0xDA; ++code) {
    EXPECT_EQ(loaded().textInside[code], std::string("{^") + static_cast<char>(code - 0x80) + "}");
  }
}

TEST(CharTables, InsideGridAndSymbolRanges) {
  const CharTables& t = loaded();
  for (unsigned code = 0x80; code <= 0xDF; ++code) {
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(t.textInside[code], kInsideGrid[code - 0x80]);
  }
  for (unsigned code = 0x60; code <= 0xFE; ++code) {
    if (code >= 0x80 && code <= 0xDD) continue;
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(t.textOutside[code], "{SYM}");
    if (code < 0x80 || code >= 0xE0) {
      EXPECT_EQ(t.textInside[code], "{SYM}");
    }
  }
}

TEST(CharTables, PrintableCharactersStandForThemselvesEverywhere) {
  for (unsigned code = 0x20; code <= 0x5D; ++code) {
    if (code == 0x22 || code == 0x5C) continue;
    SCOPED_TRACE(hex2(code));
    const std::string expected(1, static_cast<char>(code));
    for (int g = 0; g < 2; ++g) {
      for (int q = 0; q < 2; ++q) EXPECT_EQ(table(g, q)[code], expected) << kTableNames[g][q];
    }
  }
}

TEST(CharTables, EdgeCaseEntries) {
  struct Case {
    unsigned code;
    const char* textOutside;
    const char* textInside;
    const char* graphicsOutside;
    const char* graphicsInside;
    std::int16_t keywordFlag;
  };
  const Case cases[] = {
      {0x00, "{SYM}", "{SYM}", " ", " ", 0},
      {0x0A, "{SYM}", "{SYM}", "<IMG SRC=8a.bmp>", "<IMG SRC=8a.bmp>", 0},
      {0x12, "{RVS ON}", "{RVS ON}", "<IMG SRC=92.bmp ALT={RVSON}>", "<IMG SRC=92.bmp ALT={RVSON}>", 0},
      {0x22, "", "", "", "", 0},
      {0x26, "&", "&", "&", "&", 0},
      {0x3C, "<", "<", "<", "<", 0},
      {0x3E, ">", ">", ">", ">", 0},
      {0x5C, "{POUND}", "{POUND}", "<IMG SRC=2c.bmp ALT={POUND}>", "<IMG SRC=2c.bmp ALT={POUND}>", 0},
      {0x5E, "^", "{U ARROW}", "<IMG SRC=2e.bmp>", "<IMG SRC=2e.bmp ALT={UARROW}>", 0},
      {0x5F, "{L ARROW}", "{L ARROW}", "<IMG SRC=2f.bmp ALT={LARROW}>", "<IMG SRC=2f.bmp ALT={LARROW}>", 0},
      {0x60, "{SYM}", "{SYM}", "<IMG SRC=40.bmp>", "<IMG SRC=40.bmp>", 0},
      {0x7E, "{SYM}", "{SYM}", "<IMG SRC=5e.bmp>", "<IMG SRC=5e.bmp>", 0},
      {0x80, "END", "{SYM}", "END", "<IMG SRC=c0.bmp>", -1},
      {0x92, "WAIT", "{RVS OFF}", "WAIT", "<IMG SRC=d2.bmp ALT={RVSOFF}>", -1},
      {0x93, "LOAD", "{CLR}", "LOAD", "<IMG SRC=d3.bmp ALT={CLR}>", -1},
      {0x99, "PRINT", "{C=6}", "PRINT", "<IMG SRC=d9.bmp ALT={C=6}>", -1},
      {0x9F, "OPEN", "{CYN}", "OPEN", "<IMG SRC=df.bmp ALT={CYN}>", -1},
      {0xA0, "CLOSE", "{^SPC}", "CLOSE", " ", -1},
      {0xA1, "GET", "{C=K}", "GET", "<IMG SRC=61.bmp ALT={C=K}>", -1},
      {0xA8, "NOT", "{C=POUND}", "NOT", "<IMG SRC=68.bmp ALT={C=POUND}>", -1},
      {0xAE, "^", "{C=S}", "^", "<IMG SRC=6e.bmp ALT={C=S}>", -1},
      {0xB1, ">", "{C=E}", ">", "<IMG SRC=71.bmp ALT={C=E}>", -1},
      {0xB3, "<", "{C=W}", "<", "<IMG SRC=73.bmp ALT={C=W}>", -1},
      {0xC0, "TAN", "{^*}", "TAN", "<IMG SRC=40.bmp ALT={^*}>", -1},
      {0xC1, "ATN", "{^A}", "ATN", "<IMG SRC=41.bmp ALT={^A}>", -1},
      {0xCB, "GO", "{^K}", "GO", "<IMG SRC=4b.bmp ALT={^K}>", -1},
      {0xCC, "KEY", "{^L}", "KEY", "<IMG SRC=4c.bmp ALT={^L}>", -1},
      {0xDD, "RDOT", "{^-}", "RDOT", "<IMG SRC=5d.bmp ALT={^-}>", -1},
      {0xDE, "{SYM}", "{^RET}", "<IMG SRC=5e.bmp>", "<IMG SRC=5e.bmp ALT={^RET}>", 0},
      {0xDF, "{SYM}", "{C=*}", "<IMG SRC=5f.bmp>", "<IMG SRC=5f.bmp ALT={C=*}>", 0},
      {0xE0, "{SYM}", "{SYM}", " ", " ", 0},
      {0xE1, "{SYM}", "{SYM}", "<IMG SRC=61.bmp>", "<IMG SRC=61.bmp>", 0},
      {0xFE, "{SYM}", "{SYM}", "<IMG SRC=7e.bmp>", "<IMG SRC=7e.bmp>", 0},
      {0xFF, "{PI}", "{PI}", "<IMG SRC=5e.bmp ALT={PI}>", "<IMG SRC=5e.bmp ALT={PI}>", -1},
  };
  const CharTables& t = loaded();
  for (const Case& c : cases) {
    SCOPED_TRACE(hex2(c.code));
    EXPECT_EQ(t.textOutside[c.code], c.textOutside);
    EXPECT_EQ(t.textInside[c.code], c.textInside);
    EXPECT_EQ(t.graphicsOutside[c.code], c.graphicsOutside);
    EXPECT_EQ(t.graphicsInside[c.code], c.graphicsInside);
    EXPECT_EQ(t.keywordFlag[c.code], c.keywordFlag);
  }
}

// Every graphics entry rebuilt from the name ranges and the lists of entries without ALT.
TEST(CharTables, GraphicsEntriesFollowNamesAndAltLists) {
  for (int q = 0; q < 2; ++q) {
    const auto& noAlt = q == 0 ? kNoAltOutside : kNoAltInside;
    for (unsigned code = 0; code < 256; ++code) {
      SCOPED_TRACE(std::string(kTableNames[1][q]) + " code " + hex2(code));
      std::string_view text = table(0, q)[code];
      std::string_view graphics = table(1, q)[code];
      const int name = bitmapName(code, q);
      if (name < 0) {
        const bool blank = code == 0x00 || code == 0xE0 || (q == 1 && code == 0xA0);
        EXPECT_EQ(graphics, blank ? std::string_view(" ") : text);
        EXPECT_FALSE(inRanges(code, noAlt));
        continue;
      }
      std::string expected = "<IMG SRC=" + hex2(name) + ".bmp";
      if (!inRanges(code, noAlt)) expected += " ALT=" + withoutBlanks(text);
      expected += ">";
      EXPECT_EQ(graphics, expected);
      // An ALT goes with a real mnemonic of the text table on the same side, and only with one.
      const bool mnemonic = text.size() > 2 && text.front() == '{' && text != "{SYM}";
      EXPECT_EQ(mnemonic, !inRanges(code, noAlt));
    }
  }
}

TEST(CharTables, BlanksRemovedFromExactlyFourAltMnemonics) {
  std::set<std::string> changed;
  for (int q = 0; q < 2; ++q) {
    for (int code = 0; code < kCodeCount; ++code) {
      std::string_view graphics = table(1, q)[code];
      const std::size_t alt = graphics.find(" ALT=");
      if (alt == std::string::npos) continue;
      std::string_view text = table(0, q)[code];
      EXPECT_EQ(graphics.substr(alt + 5), withoutBlanks(text) + ">");
      if (withoutBlanks(text) != text) changed.insert(std::string(text) + " -> " + withoutBlanks(text));
    }
  }
  EXPECT_EQ(changed, (std::set<std::string>{"{L ARROW} -> {LARROW}", "{RVS OFF} -> {RVSOFF}",
                                            "{RVS ON} -> {RVSON}", "{U ARROW} -> {UARROW}"}));
}

TEST(CharTables, ImageEntriesHavePrefixAndClosingBracket) {
  for (int g = 0; g < 2; ++g) {
    for (int q = 0; q < 2; ++q) {
      for (int code = 0; code < kCodeCount; ++code) {
        std::string_view entry = table(g, q)[code];
        if (entry.find("IMG") == std::string::npos) continue;
        SCOPED_TRACE(std::string(kTableNames[g][q]) + " code " + hex2(code));
        EXPECT_EQ(g, 1);
        EXPECT_EQ(entry.compare(0, 9, "<IMG SRC="), 0);
        EXPECT_EQ(entry.back(), '>');
      }
    }
  }
}

TEST(CharTables, ExactlyTheNamedBitmapsOccur) {
  std::set<std::string> names;
  for (int q = 0; q < 2; ++q) {
    for (int code = 0; code < kCodeCount; ++code) {
      std::string_view entry = table(1, q)[code];
      if (entry.compare(0, 9, "<IMG SRC=") == 0) names.insert(std::string(entry.substr(9, 6)));
    }
  }
  std::set<std::string> expected = {"2c.bmp", "2e.bmp", "2f.bmp"};
  for (unsigned n = 0x40; n <= 0x5F; ++n) expected.insert(hex2(n) + ".bmp");
  for (unsigned n = 0x61; n <= 0x7F; ++n) expected.insert(hex2(n) + ".bmp");
  for (unsigned n = 0x81; n <= 0x9F; ++n) expected.insert(hex2(n) + ".bmp");
  for (unsigned n = 0xC0; n <= 0xDF; ++n) expected.insert(hex2(n) + ".bmp");
  EXPECT_EQ(expected.size(), 129u);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names.count("60.bmp"), 0u);
  EXPECT_EQ(names.count("80.bmp"), 0u);
}

TEST(CharTables, KeywordFlagsAreMinusOneForTokensOnly) {
  const CharTables& t = loaded();
  int keywords = 0;
  for (unsigned code = 0; code < 256; ++code) {
    const bool token = (code >= 0x80 && code <= 0xDD) || code == 0xFF;
    SCOPED_TRACE(hex2(code));
    EXPECT_EQ(t.keywordFlag[code], token ? -1 : 0);
    EXPECT_EQ(isKeyword(t, static_cast<std::uint8_t>(code)), token);
    keywords += token ? 1 : 0;
  }
  EXPECT_EQ(keywords, 95);
}

TEST(CharTables, SidesDifferOnlyAtUpArrowAndTokenRange) {
  for (int g = 0; g < 2; ++g) {
    std::vector<unsigned> differing;
    for (unsigned code = 0; code < 256; ++code) {
      if (table(g, 0)[code] != table(g, 1)[code]) differing.push_back(code);
    }
    std::vector<unsigned> expected = {0x5E};
    for (unsigned code = 0x80; code <= 0xDF; ++code) expected.push_back(code);
    EXPECT_EQ(differing, expected) << kTableNames[g][0];
  }
}

TEST(CharTables, OnlyTheFiveEscapedCharactersAreBareAmpersandOrBrackets) {
  std::set<std::string> found;
  for (int g = 0; g < 2; ++g) {
    for (int q = 0; q < 2; ++q) {
      for (int code = 0; code < kCodeCount; ++code) {
        std::string_view entry = table(g, q)[code];
        if (entry == "&" || entry == "<" || entry == ">") found.insert(std::string(kTableNames[g][q]) + " " + hex2(code));
        EXPECT_EQ(entry.find("&"), entry == "&" ? 0 : std::string::npos);
      }
    }
  }
  std::set<std::string> expected;
  for (int g = 0; g < 2; ++g) {
    for (int q = 0; q < 2; ++q) {
      for (const char* code : {"26", "3c", "3e"}) expected.insert(std::string(kTableNames[g][q]) + " " + code);
    }
    expected.insert(std::string(kTableNames[g][0]) + " b1");
    expected.insert(std::string(kTableNames[g][0]) + " b3");
  }
  EXPECT_EQ(found, expected);
}

TEST(CharTables, LookupsPickTheTableBySideAndGraphics) {
  const CharTables& t = loaded();
  EXPECT_EQ(textEntry(t, 0x93, kFalse), "LOAD");
  EXPECT_EQ(textEntry(t, 0x93, kTrue), "{CLR}");
  EXPECT_EQ(htmlEntry(t, 0x93, 0, kFalse), "LOAD");
  EXPECT_EQ(htmlEntry(t, 0x93, 0, kTrue), "{CLR}");
  EXPECT_EQ(htmlEntry(t, 0x93, 1, kFalse), "LOAD");
  EXPECT_EQ(htmlEntry(t, 0x93, 1, kTrue), "<IMG SRC=d3.bmp ALT={CLR}>");
  EXPECT_EQ(htmlEntry(t, 0x5E, 1, kFalse), "<IMG SRC=2e.bmp>");
  // Any non-zero quote state counts as inside, not only -1.
  EXPECT_EQ(textEntry(t, 0x5E, 1), "{U ARROW}");
}
