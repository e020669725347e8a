/// Collects bytes in memory and hands them to a sink in large writes.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/byte_sink.h"

class OutputBuffer {
 public:
  /// 64 KiB keeps the largest listing to a few dozen writes and the memory small.
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;

  explicit OutputBuffer(ByteSink& sink, std::size_t capacity = kDefaultCapacity);

  void append(std::string_view bytes) {
    if (bytes.size() > capacity_ - used_) {
      spill(bytes);
      return;
    }
    std::memcpy(data_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  void append(char byte) {
    if (used_ == capacity_) flush();
    data_[used_++] = byte;
  }

  /// Writes out what is held; the buffer is empty afterwards even when the write fails.
  void flush();

  std::size_t pending() const { return used_; }

 private:
  void spill(std::string_view bytes);

  ByteSink& sink_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::unique_ptr<char[]> data_;
};
