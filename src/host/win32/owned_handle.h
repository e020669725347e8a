/// Owns one open Windows handle and closes it once, however the code that opened it ends.
#pragma once

#include <windows.h>

#include <utility>

namespace lumvane {

class OwnedHandle {
 public:
  OwnedHandle() noexcept = default;
  /// Takes over `handle`, which may be INVALID_HANDLE_VALUE for none.
  explicit OwnedHandle(HANDLE handle) noexcept : handle_(handle) {}
  ~OwnedHandle() noexcept {
    if (isOpen()) ::CloseHandle(handle_);
  }

  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      if (isOpen()) ::CloseHandle(handle_);
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE get() const noexcept { return handle_; }
  bool isOpen() const noexcept { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

  /// Closes it now: 0, or the error of a close that failed. The handle is gone either way.
  DWORD close() noexcept {
    if (!isOpen()) return 0;
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return ::CloseHandle(handle) ? 0 : ::GetLastError();
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace lumvane
