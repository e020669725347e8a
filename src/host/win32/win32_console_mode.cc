#include "host/win32/win32_console_mode.h"

#include <csignal>
#include <cstdlib>
#include <exception>

#include "run_error.h"

namespace lumvane {

namespace {

// The grid's colours: bright white on black, the PC's attribute 0x0F.
constexpr WORD kGridAttribute = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;
// Keys one by one, unechoed, Ctrl+C as the character 3, and window size events. What the user chose
// for the mouse's quick edit, insert mode and the cursor's keys stays as it was.
constexpr DWORD kKeptInputModes = ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE | ENABLE_AUTO_POSITION;
constexpr DWORD kRawInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

[[noreturn]] void failSetUp() { throw RunError("Illegal function call", FaultSite::kConsoleSetup); }

// The one console taken over, for the ways out that no destructor sees.
std::atomic<Win32ConsoleMode*> gTaken{nullptr};
std::terminate_handler gPreviousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

void leaveTaken() noexcept {
  Win32ConsoleMode* mode = gTaken.load();
  if (mode != nullptr) mode->leave();
}

void leaveAtExit() { leaveTaken(); }

[[noreturn]] void leaveOnTerminate() {
  leaveTaken();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

void leaveOnAbort(int) { leaveTaken(); }

LONG WINAPI leaveOnException(EXCEPTION_POINTERS* exception) {
  leaveTaken();
  return gPreviousFilter != nullptr ? gPreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(leaveAtExit);
  gPreviousTerminate = std::set_terminate(leaveOnTerminate);
  gPreviousFilter = ::SetUnhandledExceptionFilter(leaveOnException);
  // abort() raises SIGABRT first; the handler gives the console back and abort goes on.
  std::signal(SIGABRT, leaveOnAbort);
}

SMALL_RECT windowOf(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(screen, &info)) return SMALL_RECT{0, 0, -1, -1};
  return info.srWindow;
}

}  // namespace

Win32ConsoleMode::Win32ConsoleMode(HANDLE input, HANDLE output)
    : input_(input), output_(output), inputConsole_(isConsole(input)), outputConsole_(isConsole(output)) {}

Win32ConsoleMode::~Win32ConsoleMode() noexcept {
  leave();
  if (ownScreen_ != INVALID_HANDLE_VALUE) ::CloseHandle(ownScreen_);
  if (userScreen_ != INVALID_HANDLE_VALUE) ::CloseHandle(userScreen_);
  Win32ConsoleMode* self = this;
  gTaken.compare_exchange_strong(self, nullptr);
}

int Win32ConsoleMode::columns() const {
  if (!outputConsole_) return 0;
  const SMALL_RECT window = windowOf(screen());
  return window.Right - window.Left + 1;
}

int Win32ConsoleMode::rows() const {
  if (!outputConsole_) return 0;
  const SMALL_RECT window = windowOf(screen());
  return window.Bottom - window.Top + 1;
}

HANDLE Win32ConsoleMode::screen() const noexcept {
  // Once made, the run's own buffer takes the screen output to the end, out of sight after `leave`.
  return ownScreen_ != INVALID_HANDLE_VALUE ? ownScreen_ : output_;
}

void Win32ConsoleMode::takeScreen() {
  // CONOUT$ is the buffer shown now, which is what comes back, whichever handle standard output holds.
  userScreen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE shown = userScreen_ != INVALID_HANDLE_VALUE ? userScreen_ : output_;
  const SMALL_RECT window = windowOf(shown);
  ownScreen_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (ownScreen_ == INVALID_HANDLE_VALUE) failSetUp();
  // As large as the window, so that the grid has no rows out of sight; where the console will not
  // make it so, the buffer keeps its own size.
  if (window.Right >= window.Left && window.Bottom >= window.Top) {
    const COORD size{static_cast<SHORT>(window.Right - window.Left + 1),
                     static_cast<SHORT>(window.Bottom - window.Top + 1)};
    ::SetConsoleScreenBufferSize(ownScreen_, size);
  }
  // Control characters act, and a full row leaves the cursor on its last column, as a terminal's does:
  // the console breaks the rows itself, and wrapping would add a row of its own.
  if (!::SetConsoleMode(ownScreen_, ENABLE_PROCESSED_OUTPUT)) failSetUp();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(ownScreen_, &info)) failSetUp();
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(ownScreen_, L' ', cells, COORD{0, 0}, &done);
  ::FillConsoleOutputAttribute(ownScreen_, kGridAttribute, cells, COORD{0, 0}, &done);
  ::SetConsoleTextAttribute(ownScreen_, kGridAttribute);
  ::SetConsoleCursorPosition(ownScreen_, COORD{0, 0});
  if (!::SetConsoleActiveScreenBuffer(ownScreen_)) failSetUp();
}

void Win32ConsoleMode::enter() {
  if (!inputConsole_ && !outputConsole_) return;
  installHandlers();
  gTaken = this;
  taken_ = true;
  try {
    if (inputConsole_) {
      if (!::GetConsoleMode(input_, &savedInputMode_)) failSetUp();
      inputModeChanged_ = true;
      if (!::SetConsoleMode(input_, kRawInputMode | (savedInputMode_ & kKeptInputModes))) failSetUp();
    }
    if (outputConsole_) takeScreen();
  } catch (...) {
    leave();
    // The report of the failure goes to the screen that the user sees.
    if (ownScreen_ != INVALID_HANDLE_VALUE) ::CloseHandle(ownScreen_);
    ownScreen_ = INVALID_HANDLE_VALUE;
    throw;
  }
}

void Win32ConsoleMode::leave() noexcept {
  if (!taken_.exchange(false)) return;
  giveBack();
}

void Win32ConsoleMode::giveBack() noexcept {
  if (inputModeChanged_) {
    ::SetConsoleMode(input_, savedInputMode_);
    inputModeChanged_ = false;
  }
  // The run's own buffer stays open until the end, so that a write still under way meets a buffer
  // out of sight rather than a closed handle.
  if (ownScreen_ != INVALID_HANDLE_VALUE) {
    ::SetConsoleActiveScreenBuffer(userScreen_ != INVALID_HANDLE_VALUE ? userScreen_ : output_);
  }
}

}  // namespace lumvane
