#include "host/win32/win32_key_records.h"

#include <cstdint>
#include <string_view>

#include "console/key_decoder.h"
#include "text/utf8_char.h"

namespace lumvane {

namespace {

constexpr char kEsc = 0x1b;
constexpr char16_t kReplacement = 0xFFFD;
// The PC keyboard's own codes for F11 and F12, and the codes the console reports for them.
constexpr WORD kF11ScanCode = 87;
constexpr WORD kF12ScanCode = 88;
constexpr int kF11Key = 133;
constexpr int kF12Key = 134;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool isModifierOrLock(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// The number pad's keys typed with Alt held make up a character by its code, which comes as Alt is
// let go; they are no cursor keys then.
bool isAltNumberPadDigit(const KEY_EVENT_RECORD& record) {
  constexpr WORD kFirstPadScanCode = 71;  // 7 and Home
  constexpr WORD kLastPadScanCode = 83;   // the decimal point and Delete
  const bool altAlone = (record.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 &&
                        (record.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) == 0;
  const bool onThePad = (record.dwControlKeyState & ENHANCED_KEY) == 0 &&
                        record.wVirtualScanCode >= kFirstPadScanCode &&
                        record.wVirtualScanCode <= kLastPadScanCode;
  return altAlone && onThePad;
}

void addRepeated(const Key& key, int repeats, std::deque<Key>& keys) {
  for (int i = 0; i < repeats; ++i) keys.push_back(key);
}

struct KeySequence {
  int scanCode;
  std::string_view bytes;
};

// What xterm sends for the keys that have no character; KeyDecoder knows each of them.
constexpr KeySequence kSequences[] = {
    {kScanUp, "\x1b[A"},      {kScanDown, "\x1b[B"},
    {kScanRight, "\x1b[C"},   {kScanLeft, "\x1b[D"},
    {kScanHome, "\x1b[H"},    {kScanEnd, "\x1b[F"},
    {kScanInsert, "\x1b[2~"}, {kScanDelete, "\x1b[3~"},
    {kScanPageUp, "\x1b[5~"}, {kScanPageDown, "\x1b[6~"},
    {59, "\x1bOP"},           {60, "\x1bOQ"},
    {61, "\x1bOR"},           {62, "\x1bOS"},
    {63, "\x1b[15~"},         {64, "\x1b[17~"},
    {65, "\x1b[18~"},         {66, "\x1b[19~"},
    {67, "\x1b[20~"},         {68, "\x1b[21~"},
    {kF11Key, "\x1b[23~"},    {kF12Key, "\x1b[24~"},
};

}  // namespace

void Win32KeyRecords::addCharacter(char16_t unit, int repeats, std::deque<Key>& keys) {
  char32_t code = unit;
  if (highSurrogate_ != 0) {
    const char16_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (isLowSurrogate(unit)) {
      code = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
      Key key;
      appendUtf8(code, key);
      addRepeated(key, 1, keys);
      return;
    }
    // The first half was alone.
    Key lone;
    appendUtf8(kReplacement, lone);
    keys.push_back(lone);
  }
  if (isHighSurrogate(unit)) {
    highSurrogate_ = unit;
    return;
  }
  if (isLowSurrogate(unit)) code = kReplacement;
  Key key;
  appendUtf8(code, key);
  addRepeated(key, repeats, keys);
}

void Win32KeyRecords::add(const KEY_EVENT_RECORD& record, std::deque<Key>& keys) {
  const auto unit = static_cast<char16_t>(record.uChar.UnicodeChar);
  if (!record.bKeyDown) {
    // A character made on the number pad while Alt was held comes when Alt is let go.
    if (record.wVirtualKeyCode == VK_MENU && unit != 0) addCharacter(unit, 1, keys);
    return;
  }
  const int repeats = record.wRepeatCount == 0 ? 1 : record.wRepeatCount;
  // Esc gives its character on Windows, and none under wine.
  if (record.wVirtualKeyCode == VK_ESCAPE) {
    highSurrogate_ = 0;
    addRepeated(Key(1, kEsc), repeats, keys);
    return;
  }
  if (unit != 0) {
    addCharacter(unit, repeats, keys);
    return;
  }
  if (isModifierOrLock(record.wVirtualKeyCode) || record.wVirtualScanCode == 0) return;
  if (isAltNumberPadDigit(record)) return;
  int scanCode = record.wVirtualScanCode;
  if (scanCode == kF11ScanCode) scanCode = kF11Key;
  if (scanCode == kF12ScanCode) scanCode = kF12Key;
  if (scanCode > 0xFF) return;
  addRepeated(scanCodeKey(scanCode), repeats, keys);
}

std::string terminalBytesOf(const Key& key) {
  if (key.size() == 2 && key[0] == '\0') {
    const int scanCode = static_cast<std::uint8_t>(key[1]);
    for (const KeySequence& entry : kSequences) {
      if (entry.scanCode == scanCode) return std::string(entry.bytes);
    }
    return std::string();
  }
  return key;
}

}  // namespace lumvane
