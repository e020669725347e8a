/// Collects bytes in memory and hands them to a sink in large writes.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/byte_sink.h"

namespace lumvane {

class OutputBuffer {
 public:
  /// 64 KiB keeps the largest listing to a few writes and the memory small.
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;

  explicit OutputBuffer(ByteSink& sink, std::size_t capacity = kDefaultCapacity);

  void append(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(end_ - next_)) {
      spill(bytes);
      return;
    }
    // Most listing pieces are one character, which a call to memcpy would cost several times over.
    if (bytes.size() == 1) {
      *next_++ = bytes[0];
      return;
    }
    std::memcpy(next_, bytes.data(), bytes.size());
    next_ += bytes.size();
  }

  void append(char byte) {
    if (next_ == end_) flush();
    *next_++ = byte;
  }

  /// For writing straight into the buffer: room for `size` bytes starts at the position returned,
  /// written out first when need be; commit() then takes the bytes put there. A `size` above the
  /// capacity gets a buffer of that size.
  char* reserve(std::size_t size) {
    if (size > static_cast<std::size_t>(end_ - next_)) makeRoom(size);
    return next_;
  }
  /// `end` lies between the position that reserve() returned and the end of the room reserved.
  void commit(char* end) { next_ = end; }

  /// Writes out what is held; the buffer is empty afterwards even when the write fails.
  void flush();
  /// Drops what is held, unwritten.
  void discard() { next_ = data_.get(); }

  std::size_t pending() const { return static_cast<std::size_t>(next_ - data_.get()); }

 private:
  void spill(std::string_view bytes);
  void makeRoom(std::size_t size);

  ByteSink& sink_;
  std::unique_ptr<char[]> data_;
  // The next free byte and the end of the buffer: the one test of room is a comparison of two.
  char* next_;
  char* end_;
};

}  // namespace lumvane
