#include "host/win32/win32_handle_io.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "host/host_error.h"
#include "io/stop_signal.h"
#include "io/write_until_stopped.h"

namespace lumvane {

namespace {

// One call moves at most this much, well inside a DWORD.
constexpr std::size_t kLargestTransfer = 1u << 30;

int lastError() { return static_cast<int>(::GetLastError()); }

void writeUntilSignalled(HANDLE handle, std::string_view bytes, FaultSite site, const StopSignal* signals) {
  writeUntilStopped(bytes, site, signals, [&](std::string_view rest) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(rest.size(), kLargestTransfer));
    if (!::WriteFile(handle, rest.data(), size, &written, nullptr)) {
      throw RunError(hostErrorMessage(lastError(), FileAccess::kWrite), site);
    }
    return WriteStep{written, false};
  });
}

}  // namespace

void writeAll(HANDLE handle, std::string_view bytes, FaultSite site) {
  writeUntilSignalled(handle, bytes, site, nullptr);
}

void HandleSink::writeBytes(std::string_view bytes) { writeUntilSignalled(handle_, bytes, site_, signals_); }

struct HandleSource::PipeState {
  HANDLE handle = nullptr;
  std::mutex mutex;
  std::condition_variable changed;
  std::string bytes;  // read by the thread, not yet taken
  bool started = false;
  bool ended = false;
  DWORD failure = 0;  // an error other than the end of the input, reported once the bytes are taken
};

namespace {

// The thread reads at most this far ahead of the program.
constexpr std::size_t kReadAhead = 64 * 1024;
// While a request to end the run may come, a wait looks for one this often.
constexpr auto kSignalCheck = std::chrono::milliseconds(10);

bool isEndOfInput(DWORD error) {
  // The writer has gone, the handle is no input, or a file has no more bytes.
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || error == ERROR_INVALID_HANDLE ||
         error == ERROR_NO_DATA;
}

// Reads the pipe until it ends or fails; runs as long as the input does, on a thread of its own.
void readAhead(const std::shared_ptr<HandleSource::PipeState>& state) {
  char chunk[4096];
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(state->mutex);
      state->changed.wait(lock, [&] { return state->bytes.size() < kReadAhead; });
    }
    DWORD got = 0;
    const bool read = ::ReadFile(state->handle, chunk, sizeof chunk, &got, nullptr) != 0;
    const DWORD error = read ? 0 : ::GetLastError();
    std::lock_guard<std::mutex> lock(state->mutex);
    if (read && got > 0) {
      state->bytes.append(chunk, got);
    } else {
      state->ended = true;
      if (!read && !isEndOfInput(error)) state->failure = error;
    }
    state->changed.notify_all();
    if (state->ended) return;
  }
}

}  // namespace

HandleSource::HandleSource(HANDLE handle, const StopSignal* signals) : handle_(handle), signals_(signals) {
  // No standard input at all reads as input that has ended.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    ended_ = true;
  } else if (::GetFileType(handle) == FILE_TYPE_PIPE) {
    pipe_ = std::make_shared<PipeState>();
    pipe_->handle = handle;
  }
}

std::size_t HandleSource::readPipe(char* buffer, std::size_t capacity, int timeoutMs) {
  PipeState& state = *pipe_;
  std::unique_lock<std::mutex> lock(state.mutex);
  if (!state.started) {
    state.started = true;
    std::thread(readAhead, pipe_).detach();
  }
  const auto ready = [&] { return !state.bytes.empty() || state.ended; };
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  // Each pass waits for the thread, or for a request to end the run, or until the time is up.
  while (!ready()) {
    if (signals_ != nullptr) {
      if (signals_->pending()) break;
      auto until = std::chrono::steady_clock::now() + kSignalCheck;
      if (timeoutMs >= 0 && deadline < until) until = deadline;
      state.changed.wait_until(lock, until, ready);
      if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) break;
    } else if (timeoutMs >= 0) {
      state.changed.wait_until(lock, deadline, ready);
      break;
    } else {
      state.changed.wait(lock, ready);
    }
  }
  if (!state.bytes.empty()) {
    const std::size_t taken = std::min(capacity, state.bytes.size());
    state.bytes.copy(buffer, taken);
    state.bytes.erase(0, taken);
    state.changed.notify_all();
    return taken;
  }
  if (!state.ended) return 0;
  ended_ = true;
  if (state.failure != 0) {
    throw RunError(hostErrorMessage(static_cast<int>(state.failure), FileAccess::kRead),
                   FaultSite::kConsoleInput);
  }
  return 0;
}

std::size_t HandleSource::readSome(char* buffer, std::size_t capacity, int timeoutMs) {
  if (ended_ || capacity == 0) return 0;
  const bool timed = timeoutMs >= 0;
  if (signals_ != nullptr && signals_->pending()) {
    if (!timed) throw ReadInterrupted{};
    return 0;
  }
  if (pipe_ != nullptr) {
    const std::size_t got = readPipe(buffer, capacity, timeoutMs);
    if (got == 0 && !timed && signals_ != nullptr && signals_->pending()) throw ReadInterrupted{};
    return got;
  }
  DWORD got = 0;
  const auto size = static_cast<DWORD>(std::min(capacity, kLargestTransfer));
  if (!::ReadFile(handle_, buffer, size, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    if (isEndOfInput(error)) {
      ended_ = true;
      return 0;
    }
    throw RunError(hostErrorMessage(static_cast<int>(error), FileAccess::kRead), FaultSite::kConsoleInput);
  }
  if (got == 0) ended_ = true;
  return got;
}

}  // namespace lumvane
