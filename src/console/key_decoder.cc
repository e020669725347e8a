#include "console/key_decoder.h"

#include <cstdlib>

namespace lumvane {

namespace {

constexpr char kEsc = 0x1b;
constexpr char kBackspace = 0x08;
constexpr char kDel = 0x7f;
// A sequence longer than this is garbage, not a key; it is dropped rather than held without end.
constexpr std::size_t kMaxParameters = 16;

struct FinalKey {
  char final;
  int scanCode;
};

// The final byte of "ESC [ ... final" and "ESC O final" (xterm, VT220 and the Linux console).
constexpr FinalKey kFinalKeys[] = {
    {'A', kScanUp},  {'B', kScanDown}, {'C', kScanRight}, {'D', kScanLeft}, {'H', kScanHome},
    {'F', kScanEnd}, {'P', 59},        {'Q', 60},         {'R', 61},        {'S', 62},
};

struct TildeKey {
  int number;
  int scanCode;
};

// "ESC [ number ~": the editing keypad and the function keys F1 to F12.
constexpr TildeKey kTildeKeys[] = {
    {1, kScanHome},     {2, kScanInsert}, {3, kScanDelete}, {4, kScanEnd}, {5, kScanPageUp},
    {6, kScanPageDown}, {7, kScanHome},   {8, kScanEnd},    {11, 59},      {12, 60},
    {13, 61},           {14, 62},         {15, 63},         {17, 64},      {18, 65},
    {19, 66},           {20, 67},         {21, 68},         {23, 133},     {24, 134},
};

// "ESC [ [ letter": F1 to F5 on the Linux console.
constexpr char kLinuxFunctionKeys[] = "ABCDE";

bool isFinalByte(char byte) { return byte >= 0x40 && byte <= 0x7e; }

}  // namespace

Key scanCodeKey(int scanCode) {
  Key key(1, '\0');
  key += static_cast<char>(scanCode);
  return key;
}

void KeyDecoder::feed(std::string_view bytes, std::deque<Key>& keys) {
  for (char byte : bytes) feedByte(byte, keys);
}

void KeyDecoder::timeOut(std::deque<Key>& keys) {
  if (state_ == State::kEscape) keys.emplace_back(1, kEsc);
  state_ = State::kGround;
  parameters_.clear();
}

void KeyDecoder::feedByte(char byte, std::deque<Key>& keys) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else {
        keys.emplace_back(1, byte == kDel ? kBackspace : byte);
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kControlSequence;
        parameters_.clear();
      } else if (byte == 'O') {
        state_ = State::kSingleShift;
      } else if (byte == kEsc) {
        keys.emplace_back(1, kEsc);
      } else {
        // Esc followed by an ordinary key (Alt held): both keys, in order.
        keys.emplace_back(1, kEsc);
        state_ = State::kGround;
        feedByte(byte, keys);
      }
      return;
    case State::kSingleShift:
      state_ = State::kGround;
      finishControlSequence(byte, keys);
      return;
    case State::kControlSequence:
      if (isFinalByte(byte) && !(byte == '[' && parameters_.empty())) {
        state_ = State::kGround;
        finishControlSequence(byte, keys);
        parameters_.clear();
      } else if (parameters_.size() <= kMaxParameters) {
        // One byte past the limit marks the sequence as garbage; the rest of it is swallowed.
        parameters_ += byte;
      }
      return;
  }
}

void KeyDecoder::finishControlSequence(char final, std::deque<Key>& keys) {
  if (parameters_.size() > kMaxParameters) return;
  if (parameters_ == "[") {
    for (int i = 0; kLinuxFunctionKeys[i] != '\0'; ++i) {
      if (kLinuxFunctionKeys[i] == final) keys.push_back(scanCodeKey(59 + i));
    }
    return;
  }
  if (final == '~') {
    // Modifiers follow a semicolon ("3;5~" is Ctrl+Delete); they do not change the key.
    const int number = std::atoi(parameters_.c_str());
    for (const TildeKey& entry : kTildeKeys) {
      if (entry.number == number) keys.push_back(scanCodeKey(entry.scanCode));
    }
    return;
  }
  for (const FinalKey& entry : kFinalKeys) {
    if (entry.final == final) keys.push_back(scanCodeKey(entry.scanCode));
  }
}

}  // namespace lumvane
