/// Owns one open file descriptor and closes it once, however the code that opened it ends.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lumvane {

class Descriptor {
 public:
  Descriptor() noexcept = default;
  /// Takes over `fd`, which may be -1 for none.
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  ~Descriptor() noexcept {
    if (fd_ >= 0) ::close(fd_);
  }

  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const noexcept { return fd_; }
  bool isOpen() const noexcept { return fd_ >= 0; }

  /// Closes it now: 0, or the error of a close that failed. The descriptor is gone after close(2)
  /// whatever it returns, so it is never retried, and an interruption is no failure.
  int close() noexcept {
    if (fd_ < 0) return 0;
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_ = -1;
};

}  // namespace lumvane
