#include "host/win32/win32_console_sink.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/terminal_codes.h"
#include "host/host_error.h"
#include "host/win32/win32_console_mode.h"
#include "io/stop_signal.h"
#include "run_error.h"
#include "text/utf16_text.h"
#include "text/utf8_char.h"

namespace lumvane {

namespace codes = terminal_codes;

namespace {

constexpr char kEsc = 0x1b;
constexpr char16_t kReplacement = 0xFFFD;
// A sequence longer than this is none of the program's; it is dropped whole.
constexpr std::size_t kMaxParameters = 16;
// Text is handed to the console in pieces of at most this many UTF-16 units.
constexpr std::size_t kLargestWrite = 16 * 1024;
constexpr WORD kDefaultAttribute = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

// The PC colour whose foreground parameter `sgr` is, or -1.
int pcColorOf(int sgr) {
  for (int color = 0; color < 16; ++color) {
    if (codes::kForegroundSgr[color] == sgr) return color;
  }
  return -1;
}

std::vector<int> numbersOf(const std::string& parameters) {
  std::vector<int> numbers;
  std::size_t at = 0;
  // One number for each field, an empty one as 0; bounded by the fields there are.
  for (;;) {
    const std::size_t end = parameters.find(';', at);
    const std::string field = parameters.substr(at, end == std::string::npos ? std::string::npos : end - at);
    numbers.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
    if (end == std::string::npos) return numbers;
    at = end + 1;
  }
}

int lastError() { return static_cast<int>(::GetLastError()); }

[[noreturn]] void failWrite() {
  throw RunError(hostErrorMessage(lastError(), FileAccess::kWrite), FaultSite::kConsoleOutput);
}

}  // namespace

void Win32ConsoleSink::writeBytes(std::string_view bytes) {
  if (signals_ != nullptr && signals_->pending()) return;
  screen_ = mode_.screen();
  for (const char byte : bytes) takeByte(byte);
  sendText();
}

void Win32ConsoleSink::takeByte(char byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEsc) {
        sendText();
        state_ = State::kEscape;
      } else {
        addText(byte);
      }
      return;
    case State::kEscape:
      parameters_.clear();
      state_ = byte == '[' ? State::kSequence : State::kText;
      return;
    case State::kSequence:
      if (byte >= 0x40 && byte <= 0x7e) {
        state_ = State::kText;
        if (parameters_.size() <= kMaxParameters) runSequence(byte);
      } else if (parameters_.size() <= kMaxParameters) {
        parameters_ += byte;
      }
      return;
  }
}

void Win32ConsoleSink::addText(char byte) {
  if (pending_.empty() && static_cast<unsigned char>(byte) < 0x80) {
    text_ += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return;
  }
  // The bytes of a character are held until it is whole.
  pending_ += byte;
  switch (classifyUtf8(pending_)) {
    case Utf8Prefix::kIncomplete:
      return;
    case Utf8Prefix::kComplete:
      appendUtf16(decodeUtf8(pending_).codePoint, text_);
      pending_.clear();
      return;
    case Utf8Prefix::kInvalid: {
      // What was held shows as U+FFFD; a byte that cut a character short starts afresh.
      text_ += kReplacement;
      const bool cutShort = pending_.size() > 1;
      pending_.clear();
      if (cutShort) addText(byte);
      return;
    }
  }
}

void Win32ConsoleSink::sendText() {
  std::u16string_view left(text_);
  // Each pass hands over one piece; the console takes it whole or the write fails.
  while (!left.empty()) {
    const std::size_t size = std::min(left.size(), kLargestWrite);
    DWORD written = 0;
    if (!::WriteConsoleW(screen_, left.data(), static_cast<DWORD>(size), &written, nullptr)) failWrite();
    left.remove_prefix(size);
  }
  text_.clear();
}

void Win32ConsoleSink::runSequence(char final) {
  // Only the parameters of the program's own sequences: numbers and semicolons.
  if (parameters_.find_first_not_of("0123456789;") != std::string::npos) return;
  const std::vector<int> numbers = numbersOf(parameters_);
  const int count = std::max(1, numbers[0]);
  switch (final) {
    case 'm':
      for (const int number : numbers) {
        if (number == 0) {
          attribute_ = kDefaultAttribute;
        } else if (number == 39) {
          attribute_ = static_cast<WORD>((attribute_ & 0xF0) | kDefaultAttribute);
        } else if (number == 49) {
          attribute_ = static_cast<WORD>(attribute_ & 0x0F);
        } else if (const int foreground = pcColorOf(number); foreground >= 0) {
          attribute_ = static_cast<WORD>((attribute_ & 0xF0) | foreground);
        } else if (const int background = pcColorOf(number - 10); background >= 0) {
          attribute_ = static_cast<WORD>((attribute_ & 0x0F) | (background << 4));
        }
      }
      if (!::SetConsoleTextAttribute(screen_, attribute_)) failWrite();
      return;
    case codes::kCursorUp:
      moveCursor(-count, 0);
      return;
    case codes::kCursorDown:
      moveCursor(count, 0);
      return;
    case codes::kCursorRight:
      moveCursor(0, count);
      return;
    case 'D':
      moveCursor(0, -count);
      return;
    case 'H':
      home();
      return;
    case 'J':
      erase(numbers[0] == 2);
      return;
    default:
      return;
  }
}

void Win32ConsoleSink::moveCursor(int rows, int columns) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(screen_, &info)) failWrite();
  // A terminal stops the cursor at the edges of the screen.
  const SMALL_RECT& window = info.srWindow;
  const int row = std::clamp(info.dwCursorPosition.Y + rows, static_cast<int>(window.Top),
                             static_cast<int>(window.Bottom));
  const int column = std::clamp(info.dwCursorPosition.X + columns, 0, info.dwSize.X - 1);
  if (!::SetConsoleCursorPosition(screen_, COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)}))
    failWrite();
}

void Win32ConsoleSink::home() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(screen_, &info)) failWrite();
  if (!::SetConsoleCursorPosition(screen_, COORD{0, info.srWindow.Top})) failWrite();
}

void Win32ConsoleSink::erase(bool wholeScreen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(screen_, &info)) failWrite();
  const COORD at = wholeScreen ? COORD{0, 0} : info.dwCursorPosition;
  const DWORD cells =
      static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y - at.Y) - static_cast<DWORD>(at.X);
  DWORD done = 0;
  // The erased cells take the colours in use, as a terminal's do.
  if (!::FillConsoleOutputCharacterW(screen_, L' ', cells, at, &done) ||
      !::FillConsoleOutputAttribute(screen_, attribute_, cells, at, &done)) {
    failWrite();
  }
}

}  // namespace lumvane
