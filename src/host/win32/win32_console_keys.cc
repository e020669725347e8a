#include "host/win32/win32_console_keys.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "host/host_error.h"
#include "host/win32/win32_console_mode.h"
#include "io/stop_signal.h"
#include "run_error.h"

namespace lumvane {

namespace {

constexpr char kEsc = 0x1b;
constexpr char kCtrlC = 0x03;
constexpr DWORD kRecordsPerRead = 64;
// While a request to end the run may come, a wait looks for one this often.
constexpr DWORD kSignalCheckMs = 10;

// Break keys typed and not yet taken, and the event that wakes the reader for them; the reader that
// takes them is the one alive.
std::atomic<bool> gListening{false};
std::atomic<int> gBreakKeys{0};
HANDLE gBreakTyped = nullptr;

bool isEndOfInput(DWORD error) {
  return error == ERROR_INVALID_HANDLE || error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
}

}  // namespace

bool deliverBreakKey() noexcept {
  if (!gListening) return false;
  ++gBreakKeys;
  ::SetEvent(gBreakTyped);
  return true;
}

Win32ConsoleKeys::Win32ConsoleKeys(Win32ConsoleMode& mode, const StopSignal* signals)
    : mode_(mode), signals_(signals) {
  gBreakKeys = 0;
  gBreakTyped = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  gListening = gBreakTyped != nullptr;
}

Win32ConsoleKeys::~Win32ConsoleKeys() noexcept {
  gListening = false;
  if (gBreakTyped != nullptr) ::CloseHandle(gBreakTyped);
  gBreakTyped = nullptr;
}

void Win32ConsoleKeys::takeRecords() {
  for (int count = gBreakKeys.exchange(0); count > 0; --count) keys_.emplace_back(1, kCtrlC);
  if (pending_.empty()) {
    DWORD waiting = 0;
    INPUT_RECORD records[kRecordsPerRead];
    DWORD got = 0;
    if (!::GetNumberOfConsoleInputEvents(mode_.input(), &waiting) ||
        (waiting > 0 && !::ReadConsoleInputW(mode_.input(), records, kRecordsPerRead, &got))) {
      const DWORD error = ::GetLastError();
      if (isEndOfInput(error)) {
        ended_ = true;
        return;
      }
      throw RunError(hostErrorMessage(static_cast<int>(error), FileAccess::kRead), FaultSite::kConsoleInput);
    }
    pending_.insert(pending_.end(), records, records + got);
  }
  // Up to a window size event: the keys typed before it are handed out first, then the wait ends for
  // the screen to take the new size, and the keys typed after it come after that.
  while (!pending_.empty()) {
    const INPUT_RECORD record = pending_.front();
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // Told once the keys before it have been taken.
      if (!keys_.empty()) return;
      pending_.pop_front();
      mode_.noteResize();
      wakeDue_ = true;
      return;
    }
    pending_.pop_front();
    if (record.EventType == KEY_EVENT) records_.add(record.Event.KeyEvent, keys_);
  }
}

std::size_t Win32ConsoleKeys::handOut(char* buffer, std::size_t capacity) {
  std::size_t used = 0;
  // Whole keys only, and none after a lone Esc, so that it ends the bytes it came with.
  while (!keys_.empty()) {
    const std::string bytes = terminalBytesOf(keys_.front());
    if (bytes.size() > capacity - used) break;
    keys_.pop_front();
    bytes.copy(buffer + used, bytes.size());
    used += bytes.size();
    if (bytes.size() == 1 && bytes[0] == kEsc) {
      escapeGiven_ = true;
      break;
    }
  }
  return used;
}

std::size_t Win32ConsoleKeys::readSome(char* buffer, std::size_t capacity, int timeoutMs) {
  if (capacity == 0) return 0;
  const bool timed = timeoutMs >= 0;
  // The rest of a sequence that a lone Esc might start is waited for only here: there is none.
  if (escapeGiven_) {
    escapeGiven_ = false;
    if (timed) return 0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timed ? timeoutMs : 0);
  // Each pass takes what is waiting, or waits for the console, a break key, a request to end the run
  // or the time limit, in slices short enough to see a request soon.
  for (;;) {
    if (signals_ != nullptr && signals_->pending()) {
      if (!timed) throw ReadInterrupted{};
      return 0;
    }
    takeRecords();
    if (ended_) return 0;
    const std::size_t given = handOut(buffer, capacity);
    if (given > 0) return given;
    // A key too large for the room given waits for a larger one.
    if (!keys_.empty()) return 0;
    if (wakeDue_ && !timed) {
      wakeDue_ = false;
      return 0;
    }
    if (!pending_.empty()) continue;
    DWORD slice = INFINITE;
    if (timed) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count();
      if (left <= 0) return 0;
      slice = static_cast<DWORD>(left);
    }
    if (signals_ != nullptr) slice = std::min(slice, kSignalCheckMs);
    const HANDLE waitOn[] = {mode_.input(), gBreakTyped};
    const DWORD count = gBreakTyped != nullptr ? 2 : 1;
    const DWORD woken = ::WaitForMultipleObjects(count, waitOn, FALSE, slice);
    if (woken == WAIT_FAILED) {
      ended_ = true;
      return 0;
    }
  }
}

}  // namespace lumvane
