#include "testing/program_generator.h"

#include <array>
#include <cstdint>
#include <string>

namespace lumvane {

namespace {

// Token bytes of the keywords that programs use most.
enum Token : std::uint8_t {
  kEnd = 0x80,
  kFor = 0x81,
  kNext = 0x82,
  kData = 0x83,
  kInput = 0x85,
  kDim = 0x86,
  kRead = 0x87,
  kGoto = 0x89,
  kIf = 0x8B,
  kGosub = 0x8D,
  kReturn = 0x8E,
  kRem = 0x8F,
  kPoke = 0x97,
  kPrint = 0x99,
  kSys = 0x9E,
  kGet = 0xA1,
  kTab = 0xA3,
  kTo = 0xA4,
  kThen = 0xA7,
  kStep = 0xA9,
  kPlus = 0xAA,
  kMinus = 0xAB,
  kTimes = 0xAC,
  kAnd = 0xAF,
  kGreater = 0xB1,
  kEquals = 0xB2,
  kLess = 0xB3,
  kInt = 0xB5,
  kRnd = 0xBB,
  kPeek = 0xC2,
  kLen = 0xC3,
  kChr = 0xC7,
  kLeft = 0xC8,
  kMid = 0xCA,
  kColor = 0xD4,
  kSound = 0xD6,
  kPi = 0xFF,
};

constexpr char kQuote = '"';

// Colour, cursor and screen codes as they are typed between quotes.
constexpr std::array<std::uint8_t, 16> kControlCodes = {0x93, 0x11, 0x12, 0x92, 0x1D, 0x9D, 0x05, 0x1C,
                                                        0x1E, 0x1F, 0x90, 0x9C, 0x9E, 0x9F, 0x13, 0x91};

// A small generator with a fixed sequence for every seed on every platform (xorshift32).
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }

  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  /// 0 to `count` - 1.
  unsigned below(unsigned count) { return next() % count; }
  bool chance(unsigned percent) { return below(100) < percent; }

 private:
  std::uint32_t state_;
};

class BodyMaker {
 public:
  explicit BodyMaker(Random& random) : random_(random) {}

  std::string line() {
    body_.clear();
    const unsigned statements = 1 + random_.below(4);
    for (unsigned i = 0; i < statements; ++i) {
      if (i > 0) put(':');
      statement();
    }
    return body_;
  }

 private:
  void put(char c) { body_ += c; }
  void put(Token token) { body_ += static_cast<char>(token); }
  void put(const char* text) { body_ += text; }

  void number(unsigned limit) { body_ += std::to_string(random_.below(limit)); }

  void variable(bool text) {
    put(static_cast<char>('A' + random_.below(26)));
    if (random_.chance(40)) put(static_cast<char>('0' + random_.below(10)));
    if (text) put('$');
  }

  void lineTarget() { body_ += std::to_string(10 * (1 + random_.below(500))); }

  void quoted() {
    put(kQuote);
    const unsigned length = random_.below(22);
    for (unsigned i = 0; i < length; ++i) {
      const unsigned kind = random_.below(100);
      if (kind < 30) {
        body_ += static_cast<char>(kControlCodes[random_.below(kControlCodes.size())]);
      } else if (kind < 40) {
        body_ += static_cast<char>(0xA1 + random_.below(31));  // graphics characters typed with C=
      } else if (kind < 48) {
        body_ += static_cast<char>(0xC1 + random_.below(26));  // shifted letters, keyword codes outside
      } else if (kind < 62) {
        put(' ');
      } else if (kind < 66) {
        put(static_cast<char>(".,!?-*/<>&"[random_.below(10)]));
      } else {
        put(static_cast<char>('A' + random_.below(26)));
      }
    }
    // Now and then a string runs to the end of its line without a closing quote.
    if (random_.chance(95)) put(kQuote);
  }

  void expression() {
    const unsigned terms = 1 + random_.below(3);
    for (unsigned i = 0; i < terms; ++i) {
      if (i > 0)
        put(static_cast<Token>((std::array<Token, 4>{kPlus, kMinus, kTimes, kAnd})[random_.below(4)]));
      switch (random_.below(6)) {
        case 0:
          put(kInt);
          put('(');
          put(kRnd);
          put("(1)");
          put(kTimes);
          number(100);
          put(')');
          break;
        case 1:
          put(kPeek);
          put('(');
          number(65536);
          put(')');
          break;
        case 2:
          put(kPi);
          break;
        case 3:
          number(1000);
          break;
        default:
          variable(false);
          break;
      }
    }
  }

  void statement() {
    switch (random_.below(14)) {
      case 0:
      case 1:
        put(kPrint);
        quoted();
        if (random_.chance(30)) put(';');
        break;
      case 2:
        put(kPrint);
        put(kChr);
        put('(');
        number(256);
        put(')');
        put(';');
        put(kTab);
        number(22);
        put(");");
        quoted();
        break;
      case 3:
        variable(false);
        put(kEquals);
        expression();
        break;
      case 4:
        put(kFor);
        variable(false);
        put(kEquals);
        number(10);
        put(kTo);
        number(255);
        if (random_.chance(30)) {
          put(kStep);
          if (random_.chance(30)) put(kMinus);
          number(5);
        }
        break;
      case 5:
        put(kNext);
        if (random_.chance(70)) variable(false);
        break;
      case 6:
        put(kIf);
        variable(false);
        put(static_cast<Token>((std::array<Token, 3>{kGreater, kLess, kEquals})[random_.below(3)]));
        expression();
        put(kThen);
        lineTarget();
        break;
      case 7:
        put(random_.chance(50) ? kGoto : kGosub);
        lineTarget();
        break;
      case 8:
        put(kPoke);
        put("3687");
        number(10);
        put(',');
        number(256);
        break;
      case 9: {
        put(kRem);
        put(' ');
        const unsigned length = 4 + random_.below(24);
        for (unsigned i = 0; i < length; ++i) {
          put(random_.chance(15) ? ' ' : static_cast<char>('A' + random_.below(26)));
        }
        break;
      }
      case 10: {
        put(kData);
        const unsigned count = 1 + random_.below(8);
        for (unsigned i = 0; i < count; ++i) {
          if (i > 0) put(',');
          number(256);
        }
        break;
      }
      case 11:
        put(kGet);
        variable(true);
        put(':');
        put(kIf);
        variable(true);
        put(kEquals);
        put("\"\"");
        put(kThen);
        lineTarget();
        break;
      case 12:
        variable(true);
        put(kEquals);
        put(random_.chance(50) ? kLeft : kMid);
        put('(');
        variable(true);
        put(',');
        number(10);
        put(')');
        put(kPlus);
        quoted();
        break;
      default:
        switch (random_.below(7)) {
          case 0:
            put(kReturn);
            break;
          case 1:
            put(kEnd);
            break;
          case 2:
            put(kInput);
            quoted();
            put(';');
            variable(true);
            break;
          case 3:
            put(kDim);
            variable(false);
            put('(');
            number(100);
            put(')');
            break;
          case 4:
            put(kRead);
            variable(false);
            break;
          case 5:
            put(kSys);
            number(65536);
            break;
          default:
            put(random_.chance(50) ? kColor : kSound);
            number(16);
            put(',');
            number(16);
            put(',');
            put(kLen);
            put('(');
            variable(true);
            put(')');
            break;
        }
        break;
    }
  }

  Random& random_;
  std::string body_;
};

void appendWord(std::string& bytes, unsigned word) {
  bytes += static_cast<char>(word & 0xFF);
  bytes += static_cast<char>((word >> 8) & 0xFF);
}

// Link, line number and end byte around a body.
constexpr std::size_t kRecordOverhead = 5;
constexpr std::size_t kLoadAddressSize = 2;
constexpr std::size_t kEndLinkSize = 2;
constexpr std::size_t kSmallestSize = kLoadAddressSize + kRecordOverhead + kEndLinkSize;

}  // namespace

std::string generateProgram(std::uint32_t seed, std::size_t size) {
  if (size < kSmallestSize) size = kSmallestSize;
  if (size > kMaxProgramSize) size = kMaxProgramSize;
  Random random(seed);
  BodyMaker maker(random);
  std::string bytes;
  bytes.reserve(size);
  appendWord(bytes, kBasicStart);
  // Each record leaves either nothing or room for at least one more record of an empty body.
  std::size_t remaining = size - kLoadAddressSize - kEndLinkSize;
  unsigned lineNumber = 10;
  for (std::size_t lines = 0; remaining > 0 && lines < kMaxProgramSize; ++lines) {
    std::string body = maker.line();
    if (body.size() > remaining - kRecordOverhead) body.resize(remaining - kRecordOverhead);
    const std::size_t left = remaining - kRecordOverhead - body.size();
    if (left > 0 && left < kRecordOverhead) body.append(left, ' ');
    const std::size_t record = kRecordOverhead + body.size();
    // The link holds the address at which the next line starts once loaded.
    const std::size_t nextOffset = bytes.size() + record;
    appendWord(bytes, static_cast<unsigned>(kBasicStart + nextOffset - kLoadAddressSize));
    appendWord(bytes, lineNumber);
    bytes += body;
    bytes += '\0';
    remaining -= record;
    lineNumber = lineNumber >= 63990 ? 10 : lineNumber + 10;
  }
  appendWord(bytes, 0);
  return bytes;
}

}  // namespace lumvane
