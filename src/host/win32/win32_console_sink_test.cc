#include "host/win32/win32_console_sink.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/win32/win32_console_mode.h"
#include "testing/win32_test_console.h"

namespace lumvane {

namespace {

// The run's screen, taken over on the test's console, read back cell by cell.
class Win32ConsoleSinkOnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!console.available()) return;
    mode = std::make_unique<Win32ConsoleMode>(console.input, console.output);
    mode->enter();
    sink = std::make_unique<Win32ConsoleSink>(*mode);
    width = mode->columns();
    height = mode->rows();
  }

  std::u16string row(int y) const {
    std::u16string text(static_cast<std::size_t>(width), u' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(mode->screen(), reinterpret_cast<wchar_t*>(text.data()),
                                  static_cast<DWORD>(width), COORD{0, static_cast<SHORT>(y)}, &read);
    text.resize(read);
    return text.substr(0, text.find_last_not_of(u' ') + 1);
  }

  WORD attributeAt(int x, int y) const {
    WORD attribute = 0;
    DWORD read = 0;
    ::ReadConsoleOutputAttribute(mode->screen(), &attribute, 1,
                                 COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}, &read);
    return attribute;
  }

  COORD cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(mode->screen(), &info);
    return info.dwCursorPosition;
  }

  TestConsole console;
  std::unique_ptr<Win32ConsoleMode> mode;
  std::unique_ptr<Win32ConsoleSink> sink;
  int width = 0;
  int height = 0;
};

#define EXPECT_CURSOR_AT(x, y)        \
  do {                                \
    const COORD at = cursor();        \
    EXPECT_EQ((x), at.X) << "column"; \
    EXPECT_EQ((y), at.Y) << "row";    \
  } while (false)

TEST_F(Win32ConsoleSinkOnConsole, ColoursBecomeThePcAttributesByTheirNumbers) {
  SKIP_WITHOUT_CONSOLE(console);
  // The sequences the text console sends for the PC's colours 1, 4, 2 and 15, and the background.
  sink->writeBytes("\x1b[34m10 \x1b[31mPRINT\x1b[97m \x1b[32m\"HI\"\x1b[97m\r\n");
  EXPECT_EQ(u"10 PRINT \"HI\"", row(0));
  const WORD expected[] = {1, 1, 1, 4, 4, 4, 4, 4, 15, 2, 2, 2, 2};
  for (int x = 0; x < 13; ++x) EXPECT_EQ(expected[x], attributeAt(x, 0)) << "column " << x;
  EXPECT_CURSOR_AT(0, 1);
  // Every colour of the palette, one cell each, on black and on another background.
  std::string all;
  for (const int sgr : {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97})
    all += "\x1b[" + std::to_string(sgr) + "m#";
  sink->writeBytes(all + "\x1b[44;93m*\x1b[40;97m");
  for (int x = 0; x < 16; ++x) EXPECT_EQ(x, attributeAt(x, 1)) << "colour " << x;
  EXPECT_EQ(0x1E, attributeAt(16, 1));
}

TEST_F(Win32ConsoleSinkOnConsole, AFullRowLeavesTheCursorOnItUntilTheLineEnd) {
  SKIP_WITHOUT_CONSOLE(console);
  const std::string full(static_cast<std::size_t>(width), 'x');
  sink->writeBytes(full);
  // As on a terminal, the cursor waits on the row (Windows keeps it on the last column, wine at the
  // first), and the line end takes it to the next row, with no row left empty between.
  EXPECT_EQ(0, cursor().Y);
  sink->writeBytes("\r\nnext");
  EXPECT_EQ(std::u16string(static_cast<std::size_t>(width), u'x'), row(0));
  EXPECT_EQ(u"next", row(1));
  EXPECT_CURSOR_AT(4, 1);
}

TEST_F(Win32ConsoleSinkOnConsole, CursorMovesAndErasingAsTheLineEchoSendsThem) {
  SKIP_WITHOUT_CONSOLE(console);
  sink->writeBytes("first\r\nsecond\r\nthird");
  // Up two rows, to the start, right three; then what lies below the cursor is erased.
  sink->writeBytes("\x1b[2A\r\x1b[3C*\x1b[J");
  EXPECT_EQ(u"fir*", row(0));
  EXPECT_EQ(u"", row(1));
  EXPECT_EQ(u"", row(2));
  // Down one, left one, and moves stop at the screen's edges.
  sink->writeBytes("\x1b[1B\x1b[1D+\x1b[99A\x1b[999C!");
  EXPECT_EQ(u"+", row(1).substr(3));
  EXPECT_EQ(static_cast<std::size_t>(width), row(0).size());
  EXPECT_EQ(u'!', row(0).back());
  // The whole screen erased, and the cursor home.
  sink->writeBytes("\x1b[2J\x1b[H@");
  EXPECT_EQ(u"@", row(0));
  EXPECT_EQ(u"", row(1));
  EXPECT_CURSOR_AT(1, 0);
}

TEST_F(Win32ConsoleSinkOnConsole, SequencesAndCharactersSplitBetweenWritesAndStrayBytes) {
  SKIP_WITHOUT_CONSOLE(console);
  // One byte at a time: a colour, a two-byte and a four-byte character.
  const std::string bytes = "\x1b[31mR\xc3\xbc\xf0\x9f\x98\x80|";
  for (const char byte : bytes) sink->writeBytes(std::string(1, byte));
  const std::u16string shown = row(0);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(u"R\u00fc", shown.substr(0, 2));
  EXPECT_EQ(4, attributeAt(0, 0));
  EXPECT_EQ(u'|', shown.back());
  // Sequences that are not the program's are dropped; bytes that are not UTF-8 show as U+FFFD.
  sink->writeBytes("\r\n\x1b[?25l\x1b[5n\x1bXa\xff\xc3z");
  EXPECT_EQ(u"a\ufffd\ufffdz", row(1));
}

TEST_F(Win32ConsoleSinkOnConsole, ALineEndOnTheLastRowScrollsTheScreen) {
  SKIP_WITHOUT_CONSOLE(console);
  ASSERT_GT(height, 2);
  std::string lines;
  for (int i = 0; i <= height; ++i) lines += "\r\nrow " + std::to_string(i);
  sink->writeBytes(lines);
  // Row 0 stayed empty and row 1 held "row 0": both have scrolled away.
  EXPECT_EQ(u"row 1", row(0));
  EXPECT_EQ(
      u"row " +
          [&] {
            std::u16string digits;
            for (const char c : std::to_string(height)) digits += static_cast<char16_t>(c);
            return digits;
          }(),
      row(height - 1));
}

}  // namespace

}  // namespace lumvane
