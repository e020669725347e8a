/// The console that the Windows console tests run on, when the test binary has one.
#pragma once

#include <windows.h>

namespace lumvane {

/// The console of the process, opened by name, so that the test's own output may go to a file. Under
/// CTest the Windows test binary runs with pipes and no console, and once more on a pseudo-terminal
/// of its own (under wine that is a console) for the tests that need one; without one they skip.
class TestConsole {
 public:
  TestConsole() : input(open(L"CONIN$")), output(open(L"CONOUT$")) {}
  ~TestConsole() {
    if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
    if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
  }
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  bool available() const {
    DWORD mode = 0;
    return ::GetConsoleMode(input, &mode) != 0 && ::GetConsoleMode(output, &mode) != 0;
  }

  const HANDLE input;
  /// The screen buffer shown when the console was opened.
  const HANDLE output;

 private:
  static HANDLE open(const wchar_t* name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  }
};

#define SKIP_WITHOUT_CONSOLE(console)                                                      \
  if (!(console).available())                                                              \
  GTEST_SKIP() << "the test binary has no console; .ci/windows runs this test again on a " \
                  "pseudo-terminal under wine"

}  // namespace lumvane
