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

constexpr GraphicRange kGraphicsOutside[] = {
    {0x00, 0x00, Graphic::kBlank, 0},        {0x01, 0x1F, Graphic::kImage, 0x80},
    {0x20, 0x5B, Graphic::kSameAsText, 0},   {0x5C, 0x5C, Graphic::kNamedImage, 0x2C},
    {0x5D, 0x5D, Graphic::kSameAsText, 0},   {0x5E, 0x5E, Graphic::kNamedImage, 0x2E},
    {0x5F, 0x5F, Graphic::kNamedImage, 0x2F}, {0x60, 0x7F, Graphic::kImage, -0x20},
    {0x80, 0xDD, Graphic::kSameAsText, 0},   {0xDE, 0xDF, Graphic::kImage, -0x80},
    {0xE0, 0xE0, Graphic::kBlank, 0},        {0xE1, 0xFE, Graphic::kImage, -0x80},
    {0xFF, 0xFF, Graphic::kNamedImage, 0x5E},
};

constexpr GraphicRange kGraphicsInside[] = {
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

constexpr std::string_view kBlankEntry = " ";

std::string_view textOutsideOf(unsigned code) {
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

std::string_view textInsideOf(unsigned code) {
  if (code == 0x5E) return "{U ARROW}";
  if (code >= kFirstInside && code < kFirstInside + 96) return kInsideGrid[code - kFirstInside];
  return textOutsideOf(code);
}

// Appends composed entries to the tables' storage and hands out views of them.
class EntryWriter {
 public:
  explicit EntryWriter(CharTables& tables) : next_(tables.storage.data()) {}

  // "<IMG SRC=" name ".bmp", with the text mnemonic, blanks removed, as ALT when it is a real one.
  std::string_view imageEntry(unsigned name, std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    constexpr std::string_view kPrefix = "<IMG SRC=";
    constexpr std::string_view kSuffix = ".bmp";
    constexpr std::string_view kAlt = " ALT=";
    // A local cursor: stores through a char pointer would otherwise reload a member every time.
    char* const start = next_;
    char* out = put(start, kPrefix);
    *out++ = kHex[(name >> 4) & 0xF];
    *out++ = kHex[name & 0xF];
    out = put(out, kSuffix);
    if (text.size() > 1 && text.front() == '{' && text != kSym) {
      out = put(out, kAlt);
      for (char c : text) {
        if (c != ' ') *out++ = c;
      }
    }
    *out++ = '>';
    next_ = out;
    return std::string_view(start, static_cast<std::size_t>(out - start));
  }

 private:
  static char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }

  char* next_;
};

void fillGraphics(std::array<std::string_view, kCodeCount>& graphics, const GraphicRange* ranges,
                  std::size_t rangeCount, const std::array<std::string_view, kCodeCount>& text,
                  EntryWriter& entries) {
  for (std::size_t r = 0; r < rangeCount; ++r) {
    const GraphicRange& range = ranges[r];
    for (unsigned code = range.first; code <= range.last; ++code) {
      switch (range.kind) {
        case Graphic::kSameAsText:
          graphics[code] = text[code];
          break;
        case Graphic::kBlank:
          graphics[code] = kBlankEntry;
          break;
        case Graphic::kImage:
          graphics[code] =
              entries.imageEntry(static_cast<unsigned>(static_cast<int>(code) + range.value) & 0xFF, text[code]);
          break;
        case Graphic::kNamedImage:
          graphics[code] = entries.imageEntry(static_cast<unsigned>(range.value), text[code]);
          break;
      }
    }
  }
}

}  // namespace

void loadCharTables(CharTables& tables) {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    tables.textOutside[code] = textOutsideOf(code);
    tables.textInside[code] = textInsideOf(code);
    const bool keyword = (code >= kFirstKeyword && code <= kLastKeyword) || code == kPiToken;
    tables.keywordFlag[code] = keyword ? kTrue : kFalse;
  }
  EntryWriter entries(tables);
  fillGraphics(tables.graphicsOutside, kGraphicsOutside, std::size(kGraphicsOutside), tables.textOutside, entries);
  fillGraphics(tables.graphicsInside, kGraphicsInside, std::size(kGraphicsInside), tables.textInside, entries);
}
