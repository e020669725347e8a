/*
 * Turns BASIC source text into the bytes of a program file: a load address word, one record per
 * source line, then a zero word. Each record holds the address of the next record, the line
 * number, the body made by the cruncher and a closing zero byte. The tokenizer walks the source
 * once, keeping a running address from which those links are worked out. The first error ends the
 * walk and leaves a message and a line index in place of bytes, while numbers out of order only
 * add a warning.
 */
#include "tools/basic_tokenizer.h"

namespace lumvane {

namespace {

constexpr unsigned kAddressSpace = 0x10000;
constexpr unsigned kLargestLineNumber = 65535;
constexpr std::string_view kLoadLinePrefix = "LOAD ADDRESS $";

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  c = upper(c);
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseHex(std::string_view digits, unsigned& value) {
  // Four digits at most keep the value within $FFFF; on a later bad digit the output already holds
  // the digits before it.
  if (digits.empty() || digits.size() > 4) return false;
  value = 0;
  for (char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// "LOAD address $1201", as a listing begins, in any letter case.
bool isLoadLine(std::string_view text, unsigned& address) {
  if (text.size() <= kLoadLinePrefix.size()) return false;
  for (std::size_t i = 0; i < kLoadLinePrefix.size(); ++i) {
    if (upper(text[i]) != kLoadLinePrefix[i]) return false;
  }
  return parseHex(text.substr(kLoadLinePrefix.size()), address);
}

// Low byte first: $1201 is appended as 01 12.
void appendWord(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

// Takes "$1201", "0x1201" or decimal "4609", all the same address. On false, the output may have
// been changed.
bool parseLoadAddress(std::string_view text, unsigned& address) {
  if (!text.empty() && text.front() == '$') return parseHex(text.substr(1), address);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return parseHex(text.substr(2), address);
  // Five digits reach 99999 at most, so the sum cannot overflow before the range check.
  if (text.empty() || text.size() > 5) return false;
  address = 0;
  for (char c : text) {
    if (!isDigit(c)) return false;
    address = address * 10 + static_cast<unsigned>(c - '0');
  }
  return address < kAddressSpace;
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

  unsigned address = loadAddress;
  bool firstLine = true;
  long previousNumber = -1;
  std::size_t lineIndex = 0;
  std::size_t start = 0;
  std::string records;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(start, end - start);
    start = end + 1;
    ++lineIndex;

    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // Blanks before the number are the indent of the source, not the program's.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Blank lines are skipped but still counted, so error lines match the source; past here the
    // text has a first character to look at.
    if (text.find_first_not_of(' ') == std::string_view::npos) continue;

    if (firstLine) {
      firstLine = false;
      unsigned stated = 0;
      std::string_view line = text;
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      if (isLoadLine(line, stated)) {
        // The stated address replaces the caller's, both for the running links and for the word
        // written at the front.
        address = loadAddress = stated;
        continue;
      }
    }

    if (!isDigit(text.front())) return fail(lineIndex, "a line must start with its line number");
    unsigned long number = 0;
    while (!text.empty() && isDigit(text.front())) {
      number = number * 10 + static_cast<unsigned long>(text.front() - '0');
      text.remove_prefix(1);
      // Checked at each digit, so a long run of digits fails before it can overflow.
      if (number > kLargestLineNumber) return fail(lineIndex, "the line number is larger than 65535");
    }
    if (static_cast<long>(number) <= previousNumber) {
      program.warnings.push_back(SourceWarning{
          lineIndex, "line " + std::to_string(number) + " comes after line " +
                         std::to_string(previousNumber) + ": kept in this order, as the machine would not"});
    }
    previousNumber = static_cast<long>(number);
    // One blank parts the number from the text; every other blank is the program's.
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);

    std::string body;
    std::string error;
    if (!cruncher_.crunch(text, body, error)) return fail(lineIndex, error);

    // Two words, the body and its zero byte: a 6-byte body at $1001 gives $100C.
    const unsigned next = address + 4 + static_cast<unsigned>(body.size()) + 1;
    if (next + 2 > kAddressSpace) return fail(lineIndex, "the program runs past address $FFFF");
    appendWord(records, next);
    appendWord(records, static_cast<unsigned>(number));
    records += body;
    records += '\0';
    address = next;
  }
  // Written only now, since the source's first line may have changed the address.
  appendWord(program.bytes, loadAddress);
  program.bytes += records;
  appendWord(program.bytes, 0);
  return program;
}

TokenizedProgram tokenizeBasic(std::string_view source, unsigned loadAddress) {
  return BasicTokenizer(lineCruncher()).tokenize(source, loadAddress);
}

}  // namespace lumvane
