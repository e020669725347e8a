#include "host/win32/win32_console_mode.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <exception>
#include <string>

#include "console/text_console.h"
#include "host/win32/win32_console_keys.h"
#include "host/win32/win32_console_sink.h"
#include "run_error.h"
#include "testing/scratch_folder.h"
#include "testing/win32_test_console.h"

namespace lumvane {

namespace {

TEST(Win32ConsoleMode, PipesFilesAndDevicesAreStreams) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  ScratchFolder folder;
  const std::string path = folder.pathOf("out.txt");
  const HANDLE file = ::CreateFileW(std::wstring(path.begin(), path.end()).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  struct Case {
    HANDLE input;
    HANDLE output;
    const char* what;
  };
  const Case cases[] = {
      {read, write, "pipe in, pipe out"},
      {read, file, "pipe in, file out"},
      {nul, nul, "the null device"},
      {nullptr, INVALID_HANDLE_VALUE, "no handles at all"},
  };
  for (const Case& c : cases) {
    Win32ConsoleMode mode(c.input, c.output);
    EXPECT_FALSE(mode.inputIsTerminal()) << c.what;
    EXPECT_FALSE(mode.outputIsTerminal()) << c.what;
    EXPECT_EQ(mode.columns(), 0) << c.what;
    EXPECT_NO_THROW(mode.enter()) << c.what;
    mode.leave();
    mode.leave();
  }
  ::CloseHandle(nul);
  ::CloseHandle(file);
  ::CloseHandle(read);
  ::CloseHandle(write);
}

}  // namespace

namespace {

std::u16string cellsAt(HANDLE screen, COORD at, DWORD count) {
  std::u16string text(count, u' ');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(screen, reinterpret_cast<wchar_t*>(text.data()), count, at, &read);
  text.resize(read);
  return text;
}

WORD attributeAt(HANDLE screen, COORD at) {
  WORD attribute = 0;
  DWORD read = 0;
  ::ReadConsoleOutputAttribute(screen, &attribute, 1, at, &read);
  return attribute;
}

// The buffer the console shows now, whichever it is.
HANDLE openShown() {
  return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

DWORD modeOf(HANDLE handle) {
  DWORD mode = 0;
  EXPECT_TRUE(::GetConsoleMode(handle, &mode));
  return mode;
}

class Win32ConsoleModeOnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!console.available()) return;
    input = console.input;
    output = console.output;
    inputBefore = modeOf(input);
    outputBefore = modeOf(output);
    // A mark on the user's screen, to tell which buffer is shown.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(output, &info));
    mark = COORD{0, info.srWindow.Top};
    DWORD written = 0;
    ASSERT_TRUE(::WriteConsoleOutputCharacterW(output, L"MARK", 4, mark, &written));
  }

  // The user's buffer is shown again, with its mark, and the modes are as they were.
  void expectGivenBack() const {
    EXPECT_EQ(inputBefore, modeOf(input));
    EXPECT_EQ(outputBefore, modeOf(output));
    const HANDLE shown = openShown();
    EXPECT_EQ(u"MARK", cellsAt(shown, mark, 4));
    ::CloseHandle(shown);
  }

  TestConsole console;
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  DWORD inputBefore = 0;
  DWORD outputBefore = 0;
  COORD mark{};
};

TEST_F(Win32ConsoleModeOnConsole, TakesKeysRawAndAScreenOfItsOwnAndGivesBothBack) {
  SKIP_WITHOUT_CONSOLE(console);
  Win32ConsoleMode mode(input, output);
  ASSERT_TRUE(mode.inputIsTerminal());
  ASSERT_TRUE(mode.outputIsTerminal());
  EXPECT_EQ(output, mode.screen());
  mode.enter();
  const DWORD raw = modeOf(input);
  EXPECT_EQ(0u, raw & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT)) << std::hex << raw;
  EXPECT_NE(0u, raw & ENABLE_WINDOW_INPUT) << std::hex << raw;
  EXPECT_EQ(outputBefore, modeOf(output));
  // The run's own buffer is shown: blank, bright white on black, the cursor at its top left, no wrap.
  EXPECT_NE(output, mode.screen());
  const HANDLE shown = openShown();
  EXPECT_EQ(u"    ", cellsAt(shown, COORD{0, 0}, 4));
  EXPECT_EQ(0x0F, attributeAt(shown, COORD{0, 0}));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(shown, &info));
  EXPECT_EQ(0, info.dwCursorPosition.X);
  EXPECT_EQ(0, info.dwCursorPosition.Y);
  EXPECT_EQ(0x0F, info.wAttributes);
  EXPECT_EQ(static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT), modeOf(shown));
  EXPECT_EQ(info.srWindow.Right - info.srWindow.Left + 1, mode.columns());
  EXPECT_EQ(info.srWindow.Bottom - info.srWindow.Top + 1, mode.rows());
  EXPECT_GT(mode.columns(), 0);
  ::CloseHandle(shown);
  mode.leave();
  expectGivenBack();
  mode.leave();
  expectGivenBack();
}

TEST_F(Win32ConsoleModeOnConsole, EveryWayOutGivesTheConsoleBack) {
  SKIP_WITHOUT_CONSOLE(console);
  {
    // The destructor, as when an exception leaves main.
    Win32ConsoleMode mode(input, output);
    mode.enter();
    EXPECT_NE(inputBefore, modeOf(input));
  }
  expectGivenBack();
  // Taken again after being given back, as a second run in the same console does.
  {
    Win32ConsoleMode mode(input, output);
    mode.enter();
    mode.leave();
    mode.enter();
    EXPECT_NE(inputBefore, modeOf(input));
  }
  expectGivenBack();
  // std::terminate, in a process of its own on the same console.
  EXPECT_DEATH(
      {
        const TestConsole own;
        Win32ConsoleMode mode(own.input, own.output);
        mode.enter();
        std::terminate();
      },
      "");
  expectGivenBack();
}

TEST_F(Win32ConsoleModeOnConsole, AFaultThatNothingHandlesGivesTheConsoleBack) {
  SKIP_WITHOUT_CONSOLE(console);
  // A filter of the process's own, there before the console is taken, ends it once the console's
  // filter is done, without the box (or, under wine, the debugger) that would otherwise wait for
  // someone to look at the fault.
  ::SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { ::ExitProcess(3); });
  EXPECT_DEATH(
      {
        const TestConsole own;
        Win32ConsoleMode mode(own.input, own.output);
        mode.enter();
        ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
      },
      "");
  expectGivenBack();
}

// The whole Windows console under the text console: a window made narrower while a line is typed
// is followed as SIGWINCH is on Linux, the rows in view drawn again at the new width.
TEST_F(Win32ConsoleModeOnConsole, ANarrowerWindowIsFollowedByTheTextConsole) {
  SKIP_WITHOUT_CONSOLE(console);
  ::FlushConsoleInputBuffer(input);
  Win32ConsoleMode mode(input, output);
  Win32ConsoleSink screen(mode);
  Win32ConsoleKeys keys(mode);
  TextConsole text(screen, keys, mode);
  text.setUp();
  ASSERT_GE(mode.columns(), 80);
  text.write(std::string(70, 'x'));
  text.endLine();
  text.write("Name ? ");
  // "ab", then the window made 60 columns wide and the event that tells it, then "c" and Enter.
  const auto key = [](wchar_t character) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.wVirtualScanCode = 30;
    return record;
  };
  INPUT_RECORD resized{};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resized.Event.WindowBufferSizeEvent.dwSize = COORD{60, 25};
  const INPUT_RECORD records[] = {key(L'a'), key(L'b'), resized, key(L'c'), key(L'\r')};
  DWORD written = 0;
  ASSERT_TRUE(::WriteConsoleInputW(input, records, 5, &written));
  const SMALL_RECT window{0, 0, 59, 24};
  ASSERT_TRUE(::SetConsoleWindowInfo(mode.screen(), TRUE, &window));
  ASSERT_TRUE(::SetConsoleScreenBufferSize(mode.screen(), COORD{60, 25}));
  const TypedLine line = text.readLine(255);
  EXPECT_EQ("abc", line.text);
  EXPECT_EQ(LineEnd::kEnter, line.end);
  text.flush();
  // The long row is broken at the new width, and the line typed so far is shown again after it.
  EXPECT_EQ(std::u16string(60, u'x'), cellsAt(mode.screen(), COORD{0, 0}, 60));
  EXPECT_EQ(std::u16string(10, u'x') + std::u16string(50, u' '), cellsAt(mode.screen(), COORD{0, 1}, 60));
  EXPECT_EQ(u"Name ? abc", cellsAt(mode.screen(), COORD{0, 2}, 10));
  text.restore();
  expectGivenBack();
}

TEST_F(Win32ConsoleModeOnConsole, OnlyTheConsoleSideIsTaken) {
  SKIP_WITHOUT_CONSOLE(console);
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  {
    // Answers from a script, the screen the console's: the keyboard's modes are not touched.
    Win32ConsoleMode mode(read, output);
    EXPECT_FALSE(mode.inputIsTerminal());
    mode.enter();
    EXPECT_EQ(inputBefore, modeOf(input));
    EXPECT_NE(output, mode.screen());
  }
  expectGivenBack();
  {
    // Keys from the console, the screen a pipe: no buffer is made.
    Win32ConsoleMode mode(input, write);
    EXPECT_FALSE(mode.outputIsTerminal());
    mode.enter();
    EXPECT_EQ(write, mode.screen());
    EXPECT_EQ(0u, modeOf(input) & ENABLE_LINE_INPUT);
    EXPECT_EQ(0, mode.columns());
  }
  expectGivenBack();
  ::CloseHandle(read);
  ::CloseHandle(write);
}

}  // namespace

}  // namespace lumvane
