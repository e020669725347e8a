#include "host/win32/win32_console_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "console/key_reader.h"
#include "host/win32/win32_console_mode.h"
#include "testing/win32_test_console.h"

namespace lumvane {

namespace {

INPUT_RECORD keyRecord(bool down, WORD virtualKey, WORD scanCode, wchar_t character) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.wVirtualScanCode = scanCode;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

// The keyboard on the test's console, whose queue the test fills as the console fills it for keys typed.
class Win32ConsoleKeysOnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!console.available()) return;
    ::FlushConsoleInputBuffer(console.input);
    mode = std::make_unique<Win32ConsoleMode>(console.input, console.output);
    mode->enter();
    keys = std::make_unique<Win32ConsoleKeys>(*mode);
  }

  void type(const std::vector<INPUT_RECORD>& records) const {
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteConsoleInputW(console.input, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(records.size(), written);
  }

  void press(WORD virtualKey, WORD scanCode, wchar_t character) const {
    type({keyRecord(true, virtualKey, scanCode, character),
          keyRecord(false, virtualKey, scanCode, character)});
  }

  std::string read(int timeoutMs, std::size_t capacity = 64) {
    std::string buffer(capacity, '\0');
    buffer.resize(keys->readSome(buffer.data(), buffer.size(), timeoutMs));
    return buffer;
  }

  TestConsole console;
  std::unique_ptr<Win32ConsoleMode> mode;
  std::unique_ptr<Win32ConsoleKeys> keys;
};

TEST_F(Win32ConsoleKeysOnConsole, KeysComeAsTheBytesATerminalSends) {
  SKIP_WITHOUT_CONSOLE(console);
  press('G', 34, L'g');
  press(VK_UP, 72, 0);
  press(VK_F1, 59, 0);
  press(0, 0, 0x00FC);
  press(VK_RETURN, 28, L'\r');
  EXPECT_EQ("g\x1b[A\x1bOP\xc3\xbc\r", read(-1));
  // Nothing waiting: a timed read returns empty after its time, and the keyboard has not ended.
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_EQ("", read(60));
  EXPECT_GE(::GetTickCount64() - start, 50u);
  EXPECT_FALSE(keys->ended());
}

TEST_F(Win32ConsoleKeysOnConsole, EscEndsItsReadAndIsNeverTakenForASequence) {
  SKIP_WITHOUT_CONSOLE(console);
  // Esc and then "[A" typed before the program reads: a terminal's reader could take them for Up.
  press(VK_ESCAPE, 1, 0);
  press(VK_OEM_4, 26, L'[');
  press('A', 30, L'A');
  EXPECT_EQ("\x1b", read(-1));
  // The short wait for the rest of a sequence is answered at once, with nothing.
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_EQ("", read(1000));
  EXPECT_LT(::GetTickCount64() - start, 500u);
  EXPECT_EQ("[A", read(0));
  // Through the reader that the text console uses: the keys Esc, "[" and "A", with no wait.
  press(VK_ESCAPE, 1, 27);
  press(VK_OEM_4, 26, L'[');
  press('A', 30, L'A');
  KeyReader reader(*keys, true);
  EXPECT_EQ("\x1b", reader.next(-1));
  EXPECT_EQ("[", reader.next(-1));
  EXPECT_EQ("A", reader.next(-1));
}

TEST_F(Win32ConsoleKeysOnConsole, BreakKeysComeAsCtrlCOnlyWhileTheConsoleIsRead) {
  SKIP_WITHOUT_CONSOLE(console);
  press('A', 30, L'a');
  EXPECT_EQ("a", read(-1));
  // As the console's Ctrl+Break event hands it over; it wakes a wait without a time limit.
  EXPECT_TRUE(deliverBreakKey());
  EXPECT_EQ("\x03", read(-1));
  EXPECT_TRUE(deliverBreakKey());
  EXPECT_TRUE(deliverBreakKey());
  EXPECT_EQ("\x03\x03", read(0));
  keys.reset();
  // With nothing reading the console, the event is a request to end the run.
  EXPECT_FALSE(deliverBreakKey());
}

TEST_F(Win32ConsoleKeysOnConsole, AWindowSizeEventEndsAWaitBetweenTheKeysBeforeAndAfterIt) {
  SKIP_WITHOUT_CONSOLE(console);
  INPUT_RECORD resized{};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resized.Event.WindowBufferSizeEvent.dwSize = COORD{100, 40};
  type({keyRecord(true, 'A', 30, L'a'), resized, keyRecord(true, 'B', 48, L'b')});
  EXPECT_EQ("a", read(-1));
  EXPECT_FALSE(mode->takeResize());
  // The wait without a time limit ends with nothing, the screen to take the new size.
  EXPECT_EQ("", read(-1));
  EXPECT_TRUE(mode->takeResize());
  EXPECT_FALSE(mode->takeResize());
  EXPECT_EQ("b", read(-1));
  // A timed read, a poll between listed lines, does not end for it: the size is told all the same.
  type({resized, keyRecord(true, 'C', 46, L'c')});
  EXPECT_EQ("c", read(0));
  EXPECT_TRUE(mode->takeResize());
  // Other records are passed over; a key after them is read as usual.
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  focus.Event.FocusEvent.bSetFocus = TRUE;
  type({focus, keyRecord(true, 'D', 32, L'd')});
  EXPECT_EQ("d", read(-1));
  EXPECT_FALSE(mode->takeResize());
}

}  // namespace

}  // namespace lumvane
