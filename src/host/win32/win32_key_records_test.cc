#include "host/win32/win32_key_records.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace lumvane {

namespace {

KEY_EVENT_RECORD record(bool down, WORD virtualKey, WORD scanCode, wchar_t character, WORD repeats = 1,
                        DWORD modifiers = 0) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = down ? TRUE : FALSE;
  key.wRepeatCount = repeats;
  key.wVirtualKeyCode = virtualKey;
  key.wVirtualScanCode = scanCode;
  key.uChar.UnicodeChar = character;
  key.dwControlKeyState = modifiers;
  return key;
}

KEY_EVENT_RECORD pressed(WORD virtualKey, WORD scanCode, wchar_t character, WORD repeats = 1,
                         DWORD modifiers = 0) {
  return record(true, virtualKey, scanCode, character, repeats, modifiers);
}

std::vector<Key> keysOf(const std::vector<KEY_EVENT_RECORD>& records) {
  Win32KeyRecords reader;
  std::deque<Key> keys;
  for (const KEY_EVENT_RECORD& r : records) reader.add(r, keys);
  return std::vector<Key>(keys.begin(), keys.end());
}

// The records as Windows hands them over for a key pressed and let go, and as wine does.
TEST(Win32KeyRecords, EachKeyIsACharacterOrZeroAndItsScanCode) {
  struct Case {
    const char* what;
    KEY_EVENT_RECORD down;
    Key key;
  };
  const Case cases[] = {
      {"a letter", pressed('A', 30, L'a'), "a"},
      {"a capital with Shift", pressed('A', 30, L'A', 1, SHIFT_PRESSED), "A"},
      {"Enter", pressed(VK_RETURN, 28, L'\r'), "\r"},
      {"Backspace", pressed(VK_BACK, 14, L'\b'), "\b"},
      {"Tab", pressed(VK_TAB, 15, L'\t'), "\t"},
      {"Ctrl+C with processed input off", pressed('C', 46, 3, 1, LEFT_CTRL_PRESSED), "\x03"},
      {"Esc, with its character as Windows gives it", pressed(VK_ESCAPE, 1, 27), "\x1b"},
      {"Esc, without one as wine gives it", pressed(VK_ESCAPE, 1, 0), "\x1b"},
      {"Up on the grey keys", pressed(VK_UP, 72, 0, 1, ENHANCED_KEY), scanCodeKey(72)},
      {"Up on the number pad", pressed(VK_UP, 72, 0), scanCodeKey(72)},
      {"Left", pressed(VK_LEFT, 75, 0, 1, ENHANCED_KEY), scanCodeKey(75)},
      {"Home", pressed(VK_HOME, 71, 0, 1, ENHANCED_KEY), scanCodeKey(71)},
      {"Delete", pressed(VK_DELETE, 83, 0, 1, ENHANCED_KEY), scanCodeKey(83)},
      {"Insert", pressed(VK_INSERT, 82, 0, 1, ENHANCED_KEY), scanCodeKey(82)},
      {"F1", pressed(VK_F1, 59, 0), scanCodeKey(59)},
      {"F10", pressed(VK_F10, 68, 0), scanCodeKey(68)},
      {"F11, by the PC keyboard's code", pressed(VK_F11, 87, 0), scanCodeKey(133)},
      {"F12, by the PC keyboard's code", pressed(VK_F12, 88, 0), scanCodeKey(134)},
      {"a letter beyond ASCII", pressed(0, 0, 0x00FC), "\xc3\xbc"},
      {"a letter beyond Latin", pressed(0, 0, 0x20AC), "\xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KEY_EVENT_RECORD up = c.down;
    up.bKeyDown = FALSE;
    EXPECT_EQ(std::vector<Key>{c.key}, keysOf({c.down, up}));
  }
}

TEST(Win32KeyRecords, ModifiersLocksAndUnnamedKeysAloneGiveNothing) {
  const std::vector<KEY_EVENT_RECORD> records = {
      pressed(VK_SHIFT, 42, 0, 1, SHIFT_PRESSED),
      pressed(VK_CONTROL, 29, 0, 1, LEFT_CTRL_PRESSED),
      pressed(VK_MENU, 56, 0, 1, LEFT_ALT_PRESSED),
      pressed(VK_CAPITAL, 58, 0, 1, CAPSLOCK_ON),
      pressed(VK_NUMLOCK, 69, 0, 1, NUMLOCK_ON),
      pressed(VK_LWIN, 91, 0, 1, ENHANCED_KEY),
      // A key that wine's terminal reader could not name.
      pressed(0, 0, 0),
  };
  EXPECT_EQ(std::vector<Key>{}, keysOf(records));
}

TEST(Win32KeyRecords, RepeatsHalvesAndAltNumberPadCharacters) {
  // A key held down comes as one record with a count.
  EXPECT_EQ((std::vector<Key>{"x", "x", "x"}), keysOf({pressed('X', 45, L'x', 3)}));
  EXPECT_EQ((std::vector<Key>{scanCodeKey(80), scanCodeKey(80)}), keysOf({pressed(VK_DOWN, 80, 0, 2)}));
  // A count of 0 still stands for the one key.
  EXPECT_EQ(std::vector<Key>{"y"}, keysOf({pressed('Y', 21, L'y', 0)}));
  // U+1F600 comes as two records, one half each.
  EXPECT_EQ(std::vector<Key>{"\xf0\x9f\x98\x80"}, keysOf({pressed(0, 0, 0xD83D), pressed(0, 0, 0xDE00)}));
  // A half without its partner is the replacement character; what follows it is kept.
  EXPECT_EQ((std::vector<Key>{"\xef\xbf\xbd", "a"}), keysOf({pressed(0, 0, 0xD83D), pressed('A', 30, L'a')}));
  EXPECT_EQ(std::vector<Key>{"\xef\xbf\xbd"}, keysOf({pressed(0, 0, 0xDE00)}));
  // Alt+0252 on the number pad: the digits give nothing, the character comes as Alt is let go.
  EXPECT_EQ(
      std::vector<Key>{"\xc3\xbc"},
      keysOf({pressed(VK_MENU, 56, 0, 1, LEFT_ALT_PRESSED), pressed(VK_NUMPAD0, 82, 0, 1, LEFT_ALT_PRESSED),
              record(false, VK_NUMPAD0, 82, 0, 1, LEFT_ALT_PRESSED), record(false, VK_MENU, 56, 0x00FC)}));
  // The grey cursor keys stay cursor keys with Alt held, as a terminal's do.
  EXPECT_EQ(std::vector<Key>{scanCodeKey(82)},
            keysOf({pressed(VK_INSERT, 82, 0, 1, LEFT_ALT_PRESSED | ENHANCED_KEY)}));
}

// The keyboard hands keys on as the bytes a terminal sends, so that one reader decodes both.
TEST(Win32KeyRecords, EveryKeyGoesThroughTheTerminalDecoderUnchanged) {
  std::vector<Key> keys = {"a", "\r", "\b", "\t", "\x03", "\xc3\xbc", "\xf0\x9f\x98\x80"};
  for (const int scanCode : {kScanUp,  kScanDown,   kScanLeft,   kScanRight,  kScanHome,
                             kScanEnd, kScanInsert, kScanDelete, kScanPageUp, kScanPageDown,
                             59,       60,          61,          62,          63,
                             64,       65,          66,          67,          68,
                             133,      134}) {
    keys.push_back(scanCodeKey(scanCode));
  }
  for (const Key& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    const std::string bytes = terminalBytesOf(key);
    ASSERT_FALSE(bytes.empty());
    KeyDecoder decoder;
    std::deque<Key> decoded;
    decoder.feed(bytes, decoded);
    EXPECT_FALSE(decoder.pending());
    Key whole;
    for (const Key& part : decoded) {
      // A character beyond ASCII comes out of the decoder byte by byte, as the line editor takes it.
      if (part.size() == 1 && key[0] != '\0') {
        whole += part;
      } else {
        EXPECT_EQ(key, part);
      }
    }
    if (key[0] != '\0') {
      EXPECT_EQ(key, whole);
    }
  }
  // Esc alone is the decoder's once no byte follows in time.
  KeyDecoder decoder;
  std::deque<Key> decoded;
  decoder.feed(terminalBytesOf("\x1b"), decoded);
  decoder.timeOut(decoded);
  EXPECT_EQ(std::deque<Key>{"\x1b"}, decoded);
  // The number pad's 5 without Num Lock has no sequence on any terminal.
  EXPECT_EQ("", terminalBytesOf(scanCodeKey(76)));
}

}  // namespace

}  // namespace lumvane
