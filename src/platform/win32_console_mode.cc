/*
 * Asks Windows about both handles once, at construction; enter, columns and the terminal queries
 * then go by the stored answers.
 */
#include "platform/win32_console_mode.h"

#include "run_error.h"

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

Win32ConsoleMode::Win32ConsoleMode(HANDLE input, HANDLE output)
    : output_(output), inputConsole_(isConsole(input)), outputConsole_(isConsole(output)) {}

void Win32ConsoleMode::enter() {
  if (inputConsole_ || outputConsole_) throw RunError("Illegal function call", FaultSite::kConsoleSetup);
}

int Win32ConsoleMode::columns() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!outputConsole_ || !::GetConsoleScreenBufferInfo(output_, &info)) return 0;
  // Both window edges are inclusive: Left 0 and Right 79 make 80 columns.
  return info.srWindow.Right - info.srWindow.Left + 1;
}
