/*
 * Runs Win32ConsoleMode over real pipe, file and null-device handles and over missing ones,
 * expecting each to be taken as a stream.
 */
#include "platform/win32_console_mode.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "run_error.h"
#include "scratch_folder.h"

namespace {

TEST(Win32ConsoleMode, PipesFilesAndDevicesAreStreams) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  ScratchFolder folder;
  const std::string path = folder.pathOf("out.txt");
  const HANDLE file = ::CreateFileW(std::wstring(path.begin(), path.end()).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // NUL is a character device just as a console is, so GetFileType could not tell them apart;
  // GetConsoleMode fails on it.
  const HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  // A failed open would pass the checks below as a stream too, so it has to stop the test here.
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
    // A second leave in a row must be harmless.
    mode.leave();
  }
  ::CloseHandle(nul);
  ::CloseHandle(file);
  ::CloseHandle(read);
  ::CloseHandle(write);
}

}  // namespace
