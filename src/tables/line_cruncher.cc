/*
 * Turns the typed text of a line into the bytes of the stored line. The constructor derives the
 * keyword list and one map of mnemonics for each side of the quotes from the character tables.
 * Crunching then loops: read takes one item from the front of the text under the current state,
 * its code is appended as often as its count says, and the state takes in each of these bytes
 * before the next item is read. A brace item goes through name lookup, first as it stands and then
 * without a repeat count. The first mistake ends the line with a message.
 */
#include "tables/line_cruncher.h"

#include <algorithm>

#include "tables/hex_digits.h"

namespace lumvane {

namespace {

constexpr std::uint8_t kQuoteCode = 0x22;
constexpr std::uint8_t kColonCode = 0x3A;
constexpr std::uint8_t kDataToken = 0x83;
constexpr std::uint8_t kRemToken = 0x8F;
constexpr std::uint8_t kPrintToken = 0x99;
constexpr unsigned kFirstToken = 0x80;
// Pi, 0xFF, lies outside this range, so it is never matched as a keyword spelling and is reached
// through its mnemonic {PI}.
constexpr unsigned kLastToken = 0xDD;
constexpr std::string_view kSymName = "SYM";

// The spellings other tools use for a name the listing writes differently, both as lookupKey
// leaves them.
struct Alias {
  std::string_view spelling;
  std::string_view name;
};
// Searched once, after the prefixes are rewritten, so each name must already be the final one:
// "{shift-space}" becomes "^SPACE" and then "^SPC".
constexpr Alias kAliases[] = {
    {"BLACK", "BLK"},       {"WHITE", "WHT"},        {"CYAN", "CYN"},      {"PURPLE", "PUR"},
    {"GREEN", "GRN"},       {"BLUE", "BLU"},         {"YELLOW", "YEL"},    {"CLEAR", "CLR"},
    {"RGHT", "RIGHT"},      {"CRSRUP", "UP"},        {"CRSRDOWN", "DOWN"}, {"CRSRLEFT", "LEFT"},
    {"CRSRRIGHT", "RIGHT"}, {"RVON", "RVSON"},       {"REVON", "RVSON"},   {"REVERSEON", "RVSON"},
    {"RVOF", "RVSOFF"},     {"RVOFF", "RVSOFF"},     {"REVOFF", "RVSOFF"}, {"REVERSEOFF", "RVSOFF"},
    {"INSERT", "INST"},     {"DELETE", "DEL"},       {"SWLC", "LOWER"},    {"SWUC", "UPPER"},
    {"UPARROW", "UARROW"},  {"LEFTARROW", "LARROW"}, {"^SPACE", "^SPC"},
};

// Names for codes that the listing shows as {SYM}, and so has no name of its own for.
struct CodeName {
  std::string_view name;
  std::uint8_t code;
};
constexpr CodeName kCodeNames[] = {
    {"RETURN", 0x0D},
    {"SPACE", 0x20},
    {"^RETURN", 0x8D},
};

// Changes ASCII letters only and does not depend on the locale; other bytes pass through.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
  // Empty text is refused, so "{DOWN*}" does not count as having a repeat count.
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::string hexByte(unsigned value) {
  std::string text = "$";
  // The digit function masks its argument to four bits, so 0x93 gives 9 from the shifted value and
  // 3 from the value itself.
  text += upperHexDigit(value >> 4);
  text += upperHexDigit(value);
  return text;
}

// Takes upper case only, because the keys that reach it have been through lookupKey.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits to a number, saturated above `limit` so that no run of digits overflows.
unsigned decimal(std::string_view digits, unsigned limit) {
  unsigned value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Leaving at the first value above the limit keeps the product small: with limit 255, "2551"
    // returns 256, which callers recognise as too large.
    if (value > limit) return limit + 1;
  }
  return value;
}

// Codes that the text may hold as plain characters: the printable ones that stand for themselves
// in the listing, and "^", which outside quotes is the power operator.
bool isPlainCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  // Leaves out the backslash, the underscore and everything from 0x60 up. The caller passes the
  // letter in upper case, so lower case text is still accepted.
  return (code >= 0x20 && code <= 0x5B) || code == 0x5D || code == 0x5E;
}

std::string describeCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (c == '\t') return "a tab";
  if (code >= 0x21 && code <= 0x7E) return std::string("'") + c + "' (" + hexByte(code) + ")";
  // Text in UTF-8 arrives here byte by byte, so an accented letter is reported by its first byte.
  return "the byte " + hexByte(code);
}

std::string hintFor(char c) {
  switch (c) {
    case '\\':
      return "; the pound sign is {POUND}";
    case '_':
      return "; the left arrow is {L ARROW}";
    // Reached only by a brace without an opening one, since read consumes the closing brace of a
    // mnemonic.
    case '}':
      return "; braces only surround mnemonics";
    default:
      return "; write a brace mnemonic or {$hh}";
  }
}

// A graphics character has two codes; outside quotes the one in $A0-$DF is a keyword token, so the
// character is written with its other code there, which the listing shows with the same picture.
bool outsideCodeOf(unsigned insideCode, unsigned& outsideCode) {
  // Below the tokens a code means the same character on both sides. This case serves {U ARROW},
  // which has no name outside quotes because 0x5E is shown there as "^".
  if (insideCode < kFirstToken) {
    outsideCode = insideCode;
    return true;
  }
  // 0xA1 becomes 0xE1. The range stops at 0xBE because 0xBF would become 0xFF, which is pi.
  if (insideCode >= 0xA0 && insideCode <= 0xBE) {
    outsideCode = insideCode + 0x40;
    return true;
  }
  // 0xC1 becomes 0x61, and 0xDF becomes 0x7F.
  if (insideCode >= 0xC0 && insideCode <= 0xDF) {
    outsideCode = insideCode - 0x60;
    return true;
  }
  return false;
}

// Upper case, blanks removed: how the listing's own names are kept.
std::string plainKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c != ' ') key += upper(c);
  }
  return key;
}

}  // namespace

void LineCruncher::State::take(std::uint8_t stored) {
  // Tested first, because nothing ends a remark, neither a quote nor a colon.
  if (mode == kRemark) {
    // stored as it is, to the end of the line
  } else if (mode == kQuote) {
    if (stored == kQuoteCode) mode = kCrunch;
  } else if (stored == kQuoteCode) {
    // Tested before the DATA case, so a colon inside a quoted DATA item does not end the DATA.
    // inData stays set meanwhile and still holds back crunching when the quote closes.
    mode = kQuote;
  } else if (inData) {
    if (stored == kColonCode) inData = false;
  } else if (stored == kDataToken) {
    inData = true;
  } else if (stored == kRemToken) {
    mode = kRemark;
  }
  // Kept apart from mode, which stops following quotes after REM, because the choice of mnemonic
  // table still depends on them there.
  if (stored == kQuoteCode) inQuote = !inQuote;
}

std::string LineCruncher::lookupKey(std::string_view name) {
  std::string key = plainKey(name);
  // Blanks are already gone and letters raised, so "cbm - k" matches here as well and becomes
  // "C=K".
  if (key.rfind("CBM-", 0) == 0) {
    key.replace(0, 4, "C=");
  } else if (key.rfind("SHIFT-", 0) == 0) {
    key.replace(0, 6, "^");
  }
  for (const Alias& alias : kAliases) {
    if (key == alias.spelling) return std::string(alias.name);
  }
  return key;
}

LineCruncher::LineCruncher(const CharTables& tables) {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    // The keyword keeps only a view of its spelling, so the text behind the tables must outlive
    // this object.
    if (code >= kFirstToken && code <= kLastToken)
      keywords_.push_back(Keyword{tables.textEntry(byte, false), byte});
    const std::string_view sides[2] = {tables.textEntry(byte, false), tables.textEntry(byte, true)};
    std::map<std::string, std::uint8_t>* maps[2] = {&outside_, &inside_};
    for (int side = 0; side < 2; ++side) {
      const std::string_view entry = sides[side];
      // Keeps entries in braces around at least one character; keywords and plain characters are
      // not mnemonics.
      if (entry.size() < 3 || entry.front() != '{' || entry.back() != '}') continue;
      const std::string key = plainKey(entry.substr(1, entry.size() - 2));
      // {SYM} stands for many codes, so storing it would quietly pick one of them.
      if (key != kSymName) maps[side]->emplace(key, byte);
    }
  }
  for (const CodeName& name : kCodeNames) {
    inside_.emplace(std::string(name.name), name.code);
    // 0x8D is the token GOSUB outside quotes, so "^RETURN" goes into the inside map alone, and
    // using it outside gives the error that names the keyword.
    if (name.code < kFirstToken) outside_.emplace(std::string(name.name), name.code);
  }
}

const LineCruncher::Keyword* LineCruncher::keywordAt(std::string_view text) const {
  const Keyword* longest = nullptr;
  for (const Keyword& keyword : keywords_) {
    const std::string_view spelling = keyword.spelling;
    if (text.size() < spelling.size()) continue;
    // Only a longer spelling can replace the match so far, so the order of the list does not
    // matter: "GOTO" beats "GO", and "PRINT#" beats "PRINT".
    if (longest != nullptr && spelling.size() <= longest->spelling.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < spelling.size(); ++i) same = upper(text[i]) == spelling[i];
    if (same) longest = &keyword;
  }
  return longest;
}

std::string_view LineCruncher::spellingOf(std::uint8_t token) const {
  for (const Keyword& keyword : keywords_) {
    if (keyword.token == token) return keyword.spelling;
  }
  return std::string_view();
}

bool LineCruncher::resolveName(const std::string& key, const std::string& shown, bool inQuote,
                               std::uint8_t& code, std::string& error) const {
  // Number forms come first and ignore the quote state, as they give the byte directly: "$93" and
  // "147" are the same code.
  if (!key.empty() && key[0] == '$') {
    // Exactly two digits are accepted; any other length leads to the same message as a bad digit.
    const int high = key.size() == 3 ? hexDigit(key[1]) : -1;
    const int low = key.size() == 3 ? hexDigit(key[2]) : -1;
    if (high < 0 || low < 0) {
      error = "bad byte mnemonic " + shown + ": write two hexadecimal digits, as in {$E1}";
      return false;
    }
    if (high == 0 && low == 0) {
      error = shown + " cannot stand in a line: the byte 0 ends it";
      return false;
    }
    code = static_cast<std::uint8_t>(high * 16 + low);
    return true;
  }
  if (allDigits(key)) {
    const unsigned value = decimal(key, 255);
    if (value == 0) {
      error = shown + " cannot stand in a line: the byte 0 ends it";
      return false;
    }
    if (value > 255) {
      error = "bad byte mnemonic " + shown + ": a decimal code is 1 to 255";
      return false;
    }
    code = static_cast<std::uint8_t>(value);
    return true;
  }
  if (key == kSymName) {
    error = shown + " stands for many codes: write the one meant as {$hh}";
    return false;
  }
  const auto& side = inQuote ? inside_ : outside_;
  if (const auto found = side.find(key); found != side.end()) {
    code = found->second;
    return true;
  }
  // A name missing outside may still be a character known inside quotes, whose other code can be
  // used.
  const auto quoted = inside_.find(key);
  if (inQuote || quoted == inside_.end()) {
    error = "unknown mnemonic " + shown;
    return false;
  }
  unsigned outsideCode = 0;
  // {CLR} ends here outside quotes: its code 0x93 is LOAD there, and no second code exists.
  if (!outsideCodeOf(quoted->second, outsideCode)) {
    error = shown + " is a character only inside quotes: outside them its code " + hexByte(quoted->second) +
            " is the keyword " + std::string(spellingOf(quoted->second));
    return false;
  }
  code = static_cast<std::uint8_t>(outsideCode);
  return true;
}

bool LineCruncher::resolveMnemonic(std::string_view name, bool inQuote, std::uint8_t& code, unsigned& count,
                                   std::string& error) const {
  const std::string shown = "{" + std::string(name) + "}";
  count = 1;
  const std::string key = lookupKey(name);
  // The whole name goes first, since {^*} and {C=*} contain a star and {147} is all digits. On
  // failure the message stays in place for names that carry no count.
  if (resolveName(key, shown, inQuote, code, error)) return true;
  // A repeat count, after the name and a star or before it: "{DOWN*3}", "{3 DOWN}".
  std::string plain;
  for (char c : name) {
    if (c != ' ') plain += upper(c);
  }
  std::string_view base;
  std::string_view digits;
  // The last star is the separator, so "{C=**3}" is {C=*} three times.
  const std::size_t star = plain.rfind('*');
  if (star != std::string::npos && star != 0 && allDigits(std::string_view(plain).substr(star + 1))) {
    base = std::string_view(plain).substr(0, star);
    digits = std::string_view(plain).substr(star + 1);
  } else {
    const std::size_t first = plain.find_first_not_of("0123456789");
    // No leading digits, or nothing but digits: there is no count to split off, and the first
    // error stands.
    if (first == 0 || first == std::string::npos) return false;
    digits = std::string_view(plain).substr(0, first);
    base = std::string_view(plain).substr(first);
  }
  // The base goes through lookupKey again because it was cut from the raw name, so "{3 yellow}"
  // finds YEL.
  if (!resolveName(lookupKey(base), shown, inQuote, code, error)) return false;
  count = decimal(digits, kLargestRepeat);
  if (count == 0 || count > kLargestRepeat) {
    error = "bad repeat count in " + shown + ": write 1 to " + std::to_string(kLargestRepeat);
    return false;
  }
  // The first attempt left its message, and a non-empty error would mark the item as failed.
  error.clear();
  return true;
}

LineCruncher::Item LineCruncher::read(std::string_view text, const State& state) const {
  Item item;
  // Needs at least one character, as the loop in crunch ensures.
  const char c = text.front();
  if (c == '{') {
    const std::size_t close = text.find('}', 1);
    if (close == std::string_view::npos) {
      item.error = "a { without its closing }";
      return item;
    }
    // The result is not tested, because a failure shows in item.error.
    resolveMnemonic(text.substr(1, close - 1), state.inQuote, item.code, item.count, item.error);
    // Counts both braces: "{CLR}" closes at index 4 and is 5 wide.
    item.width = close + 1;
    return item;
  }
  const char letter = upper(c);
  if (!isPlainCharacter(letter)) {
    item.error = describeCharacter(c) + " is not a VIC-20 character" + hintFor(c);
    return item;
  }
  item.code = static_cast<std::uint8_t>(letter);
  item.width = 1;
  // Blanks, digits, ':' and ';' start no keyword.
  if (state.mode != State::kCrunch || state.inData || letter == ' ' || (letter >= '0' && letter <= ';'))
    return item;
  if (letter == '?') {
    item.code = kPrintToken;
  } else if (const Keyword* keyword = keywordAt(text)) {
    item.code = keyword->token;
    // No separator is needed after a keyword, so "FORI" gives FOR and then the letter I.
    item.width = keyword->spelling.size();
  }
  return item;
}

// Appends to body without clearing it; on failure the items before the mistake remain there. Empty
// text succeeds and adds nothing.
bool LineCruncher::crunch(std::string_view text, std::string& body, std::string& error) const {
  State state;
  while (!text.empty()) {
    const Item item = read(text, state);
    if (!item.ok()) {
      error = item.error;
      return false;
    }
    for (unsigned i = 0; i < item.count; ++i) {
      body += static_cast<char>(item.code);
      // The state sees every copy, so "{$22*2}" opens and closes a quote, and a token written as a
      // mnemonic, such as {$8F}, starts a remark like the keyword.
      state.take(item.code);
    }
    text.remove_prefix(item.width);
  }
  return true;
}

// Built on the first call and shared afterwards; the methods used on it are const.
const LineCruncher& lineCruncher() {
  static const LineCruncher cruncher(charTables());
  return cruncher;
}

}  // namespace lumvane
