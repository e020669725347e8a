#include "platform/win32_handle_io.h"

#include <algorithm>

#include "platform/host_error.h"

namespace {

// One call moves at most this much, well inside a DWORD.
constexpr std::size_t kLargestTransfer = 1u << 30;
// How often a pipe is looked into while waiting for a byte.
constexpr DWORD kPipeCheckMs = 2;

int lastError() { return static_cast<int>(::GetLastError()); }

}  // namespace

void writeAll(HANDLE handle, std::string_view bytes, FaultSite site) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
    if (!::WriteFile(handle, bytes.data(), size, &written, nullptr)) {
      throw RunError(hostErrorMessage(lastError(), FileAccess::kWrite), site);
    }
    if (written == 0) throw RunError("Disk full", site);
    bytes.remove_prefix(written);
  }
}

HandleSource::HandleSource(HANDLE handle) : handle_(handle), pipe_(::GetFileType(handle) == FILE_TYPE_PIPE) {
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
    ::Sleep(kPipeCheckMs);
  }
}

std::size_t HandleSource::readSome(char* buffer, std::size_t capacity, int timeoutMs) {
  if (ended_ || capacity == 0) return 0;
  // A blocking read serves a wait without limit; anything shorter looks into the pipe first.
  if (pipe_ && timeoutMs >= 0 && !waitForPipe(timeoutMs)) return 0;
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
