#include "tools/basic_tokenizer.h"

#include <memory>

#include "tables/hex_digits.h"

namespace lumvane {

namespace {

constexpr std::uint8_t kQuoteCode = 0x22;
constexpr std::uint8_t kColonCode = 0x3A;
constexpr std::uint8_t kDataToken = 0x83;
constexpr std::uint8_t kRemToken = 0x8F;
constexpr std::uint8_t kPrintToken = 0x99;
constexpr unsigned kFirstToken = 0x80;
constexpr unsigned kLastToken = 0xDD;
constexpr unsigned kAddressSpace = 0x10000;
constexpr unsigned kLargestLineNumber = 65535;
constexpr std::string_view kSymName = "SYM";

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A mnemonic as it is looked up: upper case, blanks removed, so "{rvs on}" and "{RVSON}" agree.
std::string lookupKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c != ' ') key += upper(c);
  }
  return key;
}

std::string hexByte(unsigned value) {
  std::string text = "$";
  text += upperHexDigit(value >> 4);
  text += upperHexDigit(value);
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Codes that the source may hold as plain characters: the printable ones that stand for themselves
// in the listing, and "^", which outside quotes is the power operator.
bool isPlainCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code >= 0x20 && code <= 0x5B) || code == 0x5D || code == 0x5E;
}

std::string describeCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (c == '\t') return "a tab";
  if (code >= 0x21 && code <= 0x7E) return std::string("'") + c + "' (" + hexByte(code) + ")";
  return "the byte " + hexByte(code);
}

std::string hintFor(char c) {
  switch (c) {
    case '\\':
      return "; the pound sign is {POUND}";
    case '_':
      return "; the left arrow is {L ARROW}";
    case '}':
      return "; braces only surround mnemonics";
    default:
      return "; write a brace mnemonic or {$hh}";
  }
}

void appendWord(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

// A graphics character has two codes; outside quotes the one in $A0-$DF is a keyword token, so the
// character is written with its other code there, which the listing shows with the same picture.
bool outsideCodeOf(unsigned insideCode, unsigned& outsideCode) {
  if (insideCode < kFirstToken) {
    outsideCode = insideCode;
    return true;
  }
  if (insideCode >= 0xA0 && insideCode <= 0xBE) {
    outsideCode = insideCode + 0x40;
    return true;
  }
  if (insideCode >= 0xC0 && insideCode <= 0xDF) {
    outsideCode = insideCode - 0x60;
    return true;
  }
  return false;
}

}  // namespace

BasicTokenizer::BasicTokenizer(const CharTables& tables) {
  for (unsigned code = 0; code < kCodeCount; ++code) {
    if (code >= kFirstToken && code <= kLastToken) {
      keywords_.push_back(Keyword{std::string(tables.textEntry(static_cast<std::uint8_t>(code), false)),
                                  static_cast<std::uint8_t>(code)});
    }
    const std::string_view sides[2] = {tables.textEntry(static_cast<std::uint8_t>(code), false),
                                       tables.textEntry(static_cast<std::uint8_t>(code), true)};
    std::map<std::string, std::uint8_t>* maps[2] = {&outside_, &inside_};
    for (int side = 0; side < 2; ++side) {
      const std::string_view entry = sides[side];
      if (entry.size() < 3 || entry.front() != '{' || entry.back() != '}') continue;
      const std::string key = lookupKey(entry.substr(1, entry.size() - 2));
      if (key != kSymName) maps[side]->emplace(key, static_cast<std::uint8_t>(code));
    }
  }
}

const BasicTokenizer::Keyword* BasicTokenizer::keywordAt(std::string_view text) const {
  const Keyword* longest = nullptr;
  for (const Keyword& keyword : keywords_) {
    if (text.substr(0, keyword.spelling.size()) != keyword.spelling) continue;
    if (longest == nullptr || keyword.spelling.size() > longest->spelling.size()) longest = &keyword;
  }
  return longest;
}

std::string_view BasicTokenizer::spellingOf(std::uint8_t token) const {
  for (const Keyword& keyword : keywords_) {
    if (keyword.token == token) return keyword.spelling;
  }
  return std::string_view();
}

bool BasicTokenizer::resolveMnemonic(std::string_view name, bool inQuote, std::uint8_t& code,
                                     std::string& error) const {
  const std::string shown = "{" + std::string(name) + "}";
  const std::string key = lookupKey(name);
  if (!key.empty() && key[0] == '$') {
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
  if (key == kSymName) {
    error = shown + " stands for many codes: write the one meant as {$hh}";
    return false;
  }
  const auto& side = inQuote ? inside_ : outside_;
  if (const auto found = side.find(key); found != side.end()) {
    code = found->second;
    return true;
  }
  const auto quoted = inside_.find(key);
  if (inQuote || quoted == inside_.end()) {
    error = "unknown mnemonic " + shown;
    return false;
  }
  unsigned outsideCode = 0;
  if (!outsideCodeOf(quoted->second, outsideCode)) {
    error = shown + " is a character only inside quotes: outside them its code " + hexByte(quoted->second) +
            " is the keyword " + std::string(spellingOf(quoted->second));
    return false;
  }
  code = static_cast<std::uint8_t>(outsideCode);
  return true;
}

bool BasicTokenizer::tokenizeLine(std::string_view text, std::string& body, std::string& error) const {
  enum class Mode { kCrunch, kQuote, kRemark };
  std::string line;
  for (char c : text) line += upper(c);

  Mode mode = Mode::kCrunch;
  bool inData = false;   // after DATA up to the next colon outside quotes: nothing is crunched
  bool inQuote = false;  // as the listing sees it: every quote byte toggles it, in a REM too
  std::size_t position = 0;
  while (position < line.size()) {
    const char c = line[position];
    std::uint8_t code = 0;
    std::size_t width = 1;
    bool typed = true;
    if (c == '{') {
      const std::size_t close = line.find('}', position + 1);
      if (close == std::string::npos) {
        error = "a { without its closing }";
        return false;
      }
      if (!resolveMnemonic(text.substr(position + 1, close - position - 1), inQuote, code, error))
        return false;
      width = close - position + 1;
      typed = false;
    } else if (isPlainCharacter(c)) {
      code = static_cast<std::uint8_t>(c);
    } else {
      error = describeCharacter(text[position]) + " is not a VIC-20 character" + hintFor(c);
      return false;
    }

    std::uint8_t stored = code;
    if (mode == Mode::kRemark) {
      // stored as it is, to the end of the line
    } else if (mode == Mode::kQuote) {
      if (code == kQuoteCode) mode = Mode::kCrunch;
    } else if (code == kQuoteCode) {
      mode = Mode::kQuote;
    } else if (inData) {
      if (code == kColonCode) inData = false;
    } else if (!typed || c == ' ' || (c >= '0' && c <= ';')) {
      // mnemonics, blanks, digits, ':' and ';' start no keyword
    } else if (c == '?') {
      stored = kPrintToken;
    } else if (const Keyword* keyword = keywordAt(std::string_view(line).substr(position))) {
      stored = keyword->token;
      width = keyword->spelling.size();
      if (stored == kDataToken) inData = true;
      if (stored == kRemToken) mode = Mode::kRemark;
    }
    body += static_cast<char>(stored);
    if (stored == kQuoteCode) inQuote = !inQuote;
    position += width;
  }
  return true;
}

TokenizedProgram BasicTokenizer::tokenize(std::string_view source, unsigned loadAddress) const {
  TokenizedProgram program;
  auto fail = [&program](std::size_t lineIndex, std::string message) {
    program.bytes.clear();
    program.error = std::move(message);
    program.errorLine = lineIndex;
    return program;
  };
  if (loadAddress >= kAddressSpace)
    return fail(0, "the load address " + std::to_string(loadAddress) + " is past $FFFF");
  appendWord(program.bytes, loadAddress);

  unsigned address = loadAddress;
  long previousNumber = -1;
  std::size_t lineIndex = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(start, end - start);
    start = end + 1;
    ++lineIndex;

    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // The screen editor drops the blanks at the end of a line, and the blanks before the number.
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) continue;

    if (!isDigit(text.front())) return fail(lineIndex, "a line must start with its line number");
    unsigned long number = 0;
    while (!text.empty() && isDigit(text.front())) {
      number = number * 10 + static_cast<unsigned long>(text.front() - '0');
      text.remove_prefix(1);
      if (number > kLargestLineNumber) return fail(lineIndex, "the line number is larger than 65535");
    }
    if (static_cast<long>(number) <= previousNumber) {
      return fail(lineIndex, "line " + std::to_string(number) + " comes after line " +
                                 std::to_string(previousNumber) + ": line numbers must rise");
    }
    previousNumber = static_cast<long>(number);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);

    std::string body;
    std::string error;
    if (!tokenizeLine(text, body, error)) return fail(lineIndex, error);

    const unsigned next = address + 4 + static_cast<unsigned>(body.size()) + 1;
    if (next + 2 > kAddressSpace) return fail(lineIndex, "the program runs past address $FFFF");
    appendWord(program.bytes, next);
    appendWord(program.bytes, static_cast<unsigned>(number));
    program.bytes += body;
    program.bytes += '\0';
    address = next;
  }
  appendWord(program.bytes, 0);
  return program;
}

TokenizedProgram tokenizeBasic(std::string_view source, unsigned loadAddress) {
  return BasicTokenizer(charTables()).tokenize(source, loadAddress);
}

}  // namespace lumvane
