/// A place that gives bytes: the keyboard, or a string in tests.
#pragma once

#include <cstddef>

namespace lumvane {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// Reads up to `capacity` bytes, waiting at most `timeoutMs` for the first (-1: no limit).
  /// Returns 0 when none came in time or the input has ended.
  virtual std::size_t readSome(char* buffer, std::size_t capacity, int timeoutMs) = 0;

  /// True once the input has ended; no byte comes after that.
  virtual bool ended() const = 0;
};

}  // namespace lumvane
