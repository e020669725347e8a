/// A ByteSink that collects the bytes in a string, optionally running out of room like a full disk.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "io/byte_sink.h"
#include "run_error.h"

namespace lumvane {

class StringSink : public ByteSink {
 public:
  StringSink() = default;
  /// Takes `capacity` bytes, then fails every write that would go past them.
  explicit StringSink(std::size_t capacity) : capacity_(capacity) {}

  /// Keeps what fits, as a disk does, then throws.
  void writeBytes(std::string_view data) override {
    writes++;
    const std::size_t room = capacity_ - bytes.size();
    if (data.size() > room) {
      bytes.append(data.substr(0, room));
      throw RunError("Disk full", FaultSite::kWriteListing);
    }
    bytes.append(data);
  }

  std::string bytes;
  int writes = 0;

 private:
  std::size_t capacity_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace lumvane
