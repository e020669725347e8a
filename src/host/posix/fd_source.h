/// Bytes from a file descriptor such as standard input, each wait a poll(2).
#pragma once

#include "io/byte_source.h"

namespace lumvane {

class SignalWatch;

class FdSource : public ByteSource {
 public:
  /// With `signals`, a wait also ends when a signal asks the run to end. A timed wait (the poll for a
  /// key between listed lines) then returns at once with nothing; a wait without a time limit is one
  /// for a person's answer or key, which throws ReadInterrupted so that the run ends on its way out.
  /// Such a wait also returns with nothing when the terminal has changed (a new size, taken again
  /// after a stop), so that the screen is drawn again before it goes on; while the terminal is away,
  /// nothing is read from it.
  explicit FdSource(int fd, const SignalWatch* signals = nullptr) : fd_(fd), signals_(signals) {}

  std::size_t readSome(char* buffer, std::size_t capacity, int timeoutMs) override;
  bool ended() const override { return ended_; }

 private:
  int fd_;
  const SignalWatch* signals_;
  bool ended_ = false;
};

}  // namespace lumvane
