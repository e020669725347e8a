/// A place that takes bytes: a listing file, the screen, or a string in tests.
#pragma once

#include <string_view>

namespace lumvane {

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  /// Writes all of `bytes` or throws RunError.
  virtual void writeBytes(std::string_view bytes) = 0;
};

}  // namespace lumvane
