#include "tables/char_tables.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// Control codes 0x00-0x1F, the same inside and outside quotes.
constexpr std::string_view kControlGrid[32] = {
    "{SYM}", "{SYM}",   "{SYM}",    "{STOP}", "{SYM}", "{WHT}",   "{SYM}",   "{SYM}",
    "{DIS}", "{ENA}",   "{SYM}",    "{SYM}",  "{SYM}", "{SYM}",   "{LOWER}", "{SYM}",
    "{SYM}", "{DOWN}",  "{RVS ON}", "{HOME}", "{DEL}", "{SYM}",   "{SYM}",   "{SYM}",
    "{SYM}", "{SYM}",   "{SYM}",    "{SYM}",  "{RED}", "{RIGHT}", "{GRN}",   "{BLU}",
};

constexpr unsigned kFirstKeyword = 0x80;
constexpr unsigned kLastKeyword = 0xDD;
constexpr unsigned kPiToken = 0xFF;

// Tokens 0x80-0xCB are the VIC-20's own BASIC; 0xCC-0xDD come with the Super Expander cartridge.
constexpr std::string_view kKeywords[kLastKeyword - kFirstKeyword + 1] = {
    "END",   "FOR",    "NEXT",    "DATA",   "INPUT#", "INPUT",  "DIM",   "READ",
    "LET",   "GOTO",   "RUN",     "IF",     "RESTORE", "GOSUB", "RETURN", "REM",
    "STOP",  "ON",     "WAIT",    "LOAD",   "SAVE",   "VERIFY", "DEF",   "POKE",
    "PRINT#", "PRINT", "CONT",    "LIST",   "CLR",    "CMD",    "SYS",   "OPEN",
    "CLOSE", "GET",    "NEW",     "TAB(",   "TO",     "FN",     "SPC(",  "THEN",
    "NOT",   "STEP",   "+",       "-",      "*",      "/",      "^",     "AND",
    "OR",    ">",      "=",       "<",      "SGN",    "INT",    "ABS",   "USR",
    "FRE",   "POS",    "SQR",     "RND",    "LOG",    "EXP",    "COS",   "SIN",
    "TAN",   "ATN",    "PEEK",    "LEN",    "STR$",   "VAL",    "ASC",   "CHR$",
    "LEFT$", "RIGHT$", "MID$",    "GO",     "KEY",    "GRAPHIC", "SCNCLR", "CIRCLE",
    "DRAW",  "REGION", "COLOR",   "POINT",  "SOUND",  "CHAR",   "PAINT", "RPOT",
    "RPEN",  "RSND",   "RCOLR",   "RGR",    "RJOY",   "RDOT",
};

// What codes 0x80-0xDF mean inside quotes: colour, cursor, function keys and graphics characters.
constexpr unsigned kFirstInside = 0x80;
constexpr std::string_view kInsideGrid[96] = {
    "{SYM}",     "{C=1}",    "{SYM}",   "{RUN}",   "{SYM}",   "{F1}",    "{F3}",    "{F5}",
    "{F7}",      "{F2}",     "{F4}",    "{F6}",    "{F8}",    "{SYM}",   "{UPPER}", "{SYM}",
    "{BLK}",     "{UP}",     "{RVS OFF}", "{CLR}", "{INST}",  "{C=2}",   "{C=3}",   "{C=4}",
    "{C=5}",     "{C=6}",    "{C=7}",   "{C=8}",   "{PUR}",   "{LEFT}",  "{YEL}",   "{CYN}",
    "{^SPC}",    "{C=K}",    "{C=I}",   "{C=T}",   "{C=@}",   "{C=G}",   "{C=+}",   "{C=M}",
    "{C=POUND}", "{^POUND}", "{C=N}",   "{C=Q}",   "{C=D}",   "{C=Z}",   "{C=S}",   "{C=P}",
    "{C=A}",     "{C=E}",    "{C=R}",   "{C=W}",   "{C=H}",   "{C=J}",   "{C=L}",   "{C=Y}",
    "{C=U}",     "{C=O}",    "{^@}",    "{C=F}",   "{C=C}",   "{C=X}",   "{C=V}",   "{C=B}",
    "{^*}",      "{^A}",     "{^B}",    "{^C}",    "{^D}",    "{^E}",    "{^F}",    "{^G}",
    "{^H}",      "{^I}",     "{^J}",    "{^K}",    "{^L}",    "{^M}",    "{^N}",    "{^O}",
    "{^P}",      "{^Q}",     "{^R}",    "{^S}",    "{^T}",    "{^U}",    "{^V}",    "{^W}",
    "{^X}",      "{^Y}",     "{^Z}",    "{^+}",    "{C=-}",   "{^-}",    "{^RET}",  "{C=*}",
};

constexpr std::string_view kSym = "{SYM}";
constexpr unsigned kQuote = 0x22;

// How a range of codes is rendered in a graphics table.
enum class Graphic {
  kSameAsText,  // the text table's entry of the same side
  kBlank,       // a single blank
  kImage,       // a bitmap whose name is the code plus `value` (mod 256)
  kNamedImage,  // the bitmap whose name is `value`
};

struct GraphicRange {
  unsigned first;
  unsigned last;
  Graphic kind;
  int value;
};

constexpr GraphicRange kGraphicsOutside_[] = {
    {0x00, 0x00, Graphic::kBlank, 0},        {0x01, 0x1F, Graphic::kImage, 0x80},
    {0x20, 0x5B, Graphic::kSameAsText, 0},   {0x5C, 0x5C, Graphic::kNamedImage, 0x2C},
    {0x5D, 0x5D, Graphic::kSameAsText, 0},   {0x5E, 0x5E, Graphic::kNamedImage, 0x2E},
    {0x5F, 0x5F, Graphic::kNamedImage, 0x2F}, {0x60, 0x7F, Graphic::kImage, -0x20},
    {0x80, 0xDD, Graphic::kSameAsText, 0},   {0xDE, 0xDF, Graphic::kImage, -0x80},
    {0xE0, 0xE0, Graphic::kBlank, 0},        {0xE1, 0xFE, Graphic::kImage, -0x80},
    {0xFF, 0xFF, Graphic::kNamedImage, 0x5E},
};

constexpr GraphicRange kGraphicsInside_[] = {
    {0x00, 0x00, Graphic::kBlank, 0},        {0x01, 0x1F, Graphic::kImage, 0x80},
    {0x20, 0x5B, Graphic::kSameAsText, 0},   {0x5C, 0x5C, Graphic::kNamedImage, 0x2C},
    {0x5D, 0x5D, Graphic::kSameAsText, 0},   {0x5E, 0x5E, Graphic::kNamedImage, 0x2E},
    {0x5F, 0x5F, Graphic::kNamedImage, 0x2F}, {0x60, 0x7F, Graphic::kImage, -0x20},
    {0x80, 0x9F, Graphic::kImage, 0x40},     {0xA0, 0xA0, Graphic::kBlank, 0},
    {0xA1, 0xBF, Graphic::kImage, -0x40},    {0xC0, 0xDF, Graphic::kImage, -0x80},
    {0xE0, 0xE0, Graphic::kBlank, 0},        {0xE1, 0xFE, Graphic::kImage, -0x80},
    {0xFF, 0xFF, Graphic::kNamedImage, 0x5E},
};

// Every 7-bit character, so that a printable code's entry is a view of itself.
constexpr std::array<char, 128> kCharacters = [] {
  std::array<char, 128> characters{};
  for (std::size_t i = 0; i < characters.size(); ++i) characters[i] = static_cast<char>(i);
  return characters;
}();

constexpr std::string_view textOutsideOf(unsigned code) {
  if (code < 0x20) return kControlGrid[code];
  if (code == kQuote) return std::string_view();
  if (code <= 0x5B || code == 0x5D) return std::string_view(kCharacters.data() + code, 1);
  if (code == 0x5C) return "{POUND}";
  if (code == 0x5E) return "^";
  if (code == 0x5F) return "{L ARROW}";
  if (code >= kFirstKeyword && code <= kLastKeyword) return kKeywords[code - kFirstKeyword];
  if (code == kPiToken) return "{PI}";
  return kSym;
}

constexpr std::string_view textInsideOf(unsigned code) {
  if (code == 0x5E) return "{U ARROW}";
  if (code >= kFirstInside && code < kFirstInside + 96) return kInsideGrid[code - kFirstInside];
  return textOutsideOf(code);
}

// Every entry of the four tables, laid out one after the other when the program is compiled, and
// where each one starts and how long it is. The spare room at the end lets a reader copy a fixed
// width from any entry without running off the data.
constexpr std::size_t kTableCount = 4;
constexpr std::size_t kImageSize = 24 * 1024;

struct TableImage {
  std::array<char, kImageSize> text{};
  std::array<std::array<std::uint16_t, kCodeCount>, kTableCount> start{};
  std::array<std::array<std::uint8_t, kCodeCount>, kTableCount> length{};
  std::size_t used = 0;

  constexpr void put(char c) { text[used++] = c; }
  constexpr void put(std::string_view piece) {
    for (char c : piece) put(c);
  }

  constexpr void setEntry(std::size_t table, unsigned code, std::string_view entry) {
    start[table][code] = static_cast<std::uint16_t>(used);
    put(entry);
    length[table][code] = static_cast<std::uint8_t>(entry.size());
  }

  // "<IMG SRC=" name ".bmp", with the text mnemonic, blanks removed, as ALT when it is a real one.
  constexpr void setImageEntry(std::size_t table, unsigned code, unsigned name, std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    const std::size_t first = used;
    put("<IMG SRC=");
    put(kHex[(name >> 4) & 0xF]);
    put(kHex[name & 0xF]);
    put(".bmp");
    if (text.size() > 1 && text.front() == '{' && text != kSym) {
      put(" ALT=");
      for (char c : text) {
        if (c != ' ') put(c);
      }
    }
    put('>');
    start[table][code] = static_cast<std::uint16_t>(first);
    length[table][code] = static_cast<std::uint8_t>(used - first);
  }
};

enum TableIndex : std::size_t { kTextOutside, kTextInside, kGraphicsOutside, kGraphicsInside };

constexpr void fillGraphics(TableImage& image, std::size_t table, const GraphicRange* ranges,
                            std::size_t rangeCount, std::string_view (*textOf)(unsigned)) {
  for (std::size_t r = 0; r < rangeCount; ++r) {
    const GraphicRange& range = ranges[r];
    for (unsigned code = range.first; code <= range.last; ++code) {
      switch (range.kind) {
        case Graphic::kSameAsText:
          image.setEntry(table, code, textOf(code));
          break;
        case Graphic::kBlank:
          image.setEntry(table, code, " ");
          break;
        case Graphic::kImage:
          image.setImageEntry(table, code, static_cast<unsigned>(static_cast<int>(code) + range.value) & 0xFF,
                              textOf(code));
          break;
        case Graphic::kNamedImage:
          image.setImageEntry(table, code, static_cast<unsigned>(range.value), textOf(code));
          break;
      }
    }
  }
}

constexpr TableImage buildTableImage() {
  TableImage image;
  for (unsigned code = 0; code < kCodeCount; ++code) image.setEntry(kTextOutside, code, textOutsideOf(code));
  for (unsigned code = 0; code < kCodeCount; ++code) image.setEntry(kTextInside, code, textInsideOf(code));
  fillGraphics(image, kGraphicsOutside, kGraphicsOutside_, std::size(kGraphicsOutside_), textOutsideOf);
  fillGraphics(image, kGraphicsInside, kGraphicsInside_, std::size(kGraphicsInside_), textInsideOf);
  return image;
}

constexpr TableImage kTableImage = buildTableImage();
static_assert(kTableImage.used + CharTables::kEntryPadding <= kImageSize, "room for a full-width copy");

constexpr bool textEntriesFit() {
  for (std::size_t table : {kTextOutside, kTextInside}) {
    for (std::size_t code = 0; code < kCodeCount; ++code) {
      if (kTableImage.length[table][code] > CharTables::kLongestTextEntry) return false;
    }
  }
  return true;
}
static_assert(textEntriesFit(), "the text tables keep to their longest entry");

void viewTable(std::array<std::string_view, kCodeCount>& table, std::size_t index) {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    table[code] = std::string_view(kTableImage.text.data() + kTableImage.start[index][code],
                                   kTableImage.length[index][code]);
  }
}

}  // namespace

void loadCharTables(CharTables& tables) {
  viewTable(tables.textOutside, kTextOutside);
  viewTable(tables.textInside, kTextInside);
  viewTable(tables.graphicsOutside, kGraphicsOutside);
  viewTable(tables.graphicsInside, kGraphicsInside);
  for (unsigned code = 0; code < kCodeCount; ++code) {
    const bool keyword = (code >= kFirstKeyword && code <= kLastKeyword) || code == kPiToken;
    tables.keywordFlag[code] = keyword ? kTrue : kFalse;
  }
}
