#include "platform/win32_handle_io.h"

#include <algorithm>

#include "platform/host_error.h"
#include "platform/signal_watch.h"

namespace {

// One call moves at most this much, well inside a DWORD.
constexpr std::size_t kLargestTransfer = 1u << 30;
// How often a pipe is looked into while waiting for a byte.
constexpr int kPipeCheckMs = 2;
// A wait without limit is made of this many looks at most before the caller is asked to wait again.
constexpr int kLooksPerWait = 5000;

int lastError() { return static_cast<int>(::GetLastError()); }

// Writes until every byte is out, or, with `signals`, until a request asks the run to end.
void writeUntilSignalled(HANDLE handle, std::string_view bytes, FaultSite site, const SignalWatch* signals) {
  while (!bytes.empty()) {
    if (signals != nullptr && signals->pending()) return;
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
    if (!::WriteFile(handle, bytes.data(), size, &written, nullptr)) {
      throw RunError(hostErrorMessage(lastError(), FileAccess::kWrite), site);
    }
    if (written == 0) throw RunError("Disk full", site);
    bytes.remove_prefix(written);
  }
}

}  // namespace

void writeAll(HANDLE handle, std::string_view bytes, FaultSite site) { writeUntilSignalled(handle, bytes, site, nullptr); }

void HandleSink::writeBytes(std::string_view bytes) { writeUntilSignalled(handle_, bytes, site_, signals_); }

HandleSource::HandleSource(HANDLE handle, const SignalWatch* signals)
    : handle_(handle), signals_(signals), pipe_(::GetFileType(handle) == FILE_TYPE_PIPE) {
  // No standard input at all reads as input that has ended.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) ended_ = true;
}

bool HandleSource::waitForPipe(int timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  // Bounded by the time-out: every pass either finds the pipe ready or broken, or sleeps.
  for (;;) {
    DWORD available = 0;
    // A broken pipe is ready too: the read that follows sees its end.
    if (!::PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr) || available > 0) return true;
    if (::GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs)) return false;
    // A request to end the run cuts the sleep short.
    if (signals_ != nullptr) {
      if (signals_->pending() || signals_->poll(nullptr, 0, kPipeCheckMs) < 0) return false;
    } else {
      ::Sleep(kPipeCheckMs);
    }
  }
}

std::size_t HandleSource::readSome(char* buffer, std::size_t capacity, int timeoutMs) {
  if (ended_ || capacity == 0) return 0;
  const bool timed = timeoutMs >= 0;
  if (signals_ != nullptr && signals_->pending()) {
    if (!timed) signals_->raiseAgain();
    return 0;
  }
  // A blocking read serves a wait without limit, unless a request to end the run must be able to
  // cut it short; anything shorter looks into the pipe first.
  if (pipe_ && (timed || signals_ != nullptr)) {
    if (!waitForPipe(timed ? timeoutMs : kPipeCheckMs * kLooksPerWait)) {
      if (!timed && signals_->pending()) signals_->raiseAgain();
      return 0;
    }
  }
  DWORD got = 0;
  const auto size = static_cast<DWORD>(std::min(capacity, kLargestTransfer));
  if (!::ReadFile(handle_, buffer, size, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    // The writer has gone, the handle is no input, or a file has no more bytes: all are the end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || error == ERROR_INVALID_HANDLE ||
        error == ERROR_NO_DATA) {
      ended_ = true;
      return 0;
    }
    throw RunError(hostErrorMessage(static_cast<int>(error), FileAccess::kRead), FaultSite::kConsoleInput);
  }
  if (got == 0) ended_ = true;
  return got;
}
