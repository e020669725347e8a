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
    const std::size_t size = bytes.size();
    if (size > static_cast<std::size_t>(end_ - next_)) {
      spill(bytes);
      return;
    }
    // Most pieces are a character or a short mnemonic: copied here rather than through a call.
    if (size <= kShortPiece) {
      copyShort(next_, bytes.data(), size);
    } else {
      std::memcpy(next_, bytes.data(), size);
    }
    next_ += size;
  }

  /// Width of the fixed copy that appendPadded makes.
  static constexpr std::size_t kPaddedWidth = 32;

  /// Like append, for a piece from which kPaddedWidth bytes can be read whatever its length, such
  /// as a table entry: a short piece is copied at that fixed width, with no branch on its length.
  void appendPadded(std::string_view bytes) {
    if (bytes.size() <= kPaddedWidth && static_cast<std::size_t>(end_ - next_) >= kPaddedWidth) {
      std::memcpy(next_, bytes.data(), kPaddedWidth);
      next_ += bytes.size();
      return;
    }
    append(bytes);
  }

  void append(char byte) {
    if (next_ == end_) flush();
    *next_++ = byte;
  }

  /// For writing straight into the buffer: room for at least `size` bytes starts at the position
  /// returned, written out first when need be; commit() then takes the bytes put there. A `size`
  /// above the capacity gets a buffer of that size.
  char* reserve(std::size_t size) {
    if (size > static_cast<std::size_t>(end_ - next_)) makeRoom(size);
    return next_;
  }
  /// `end` lies between the position that reserve() returned and the end of the room reserved.
  void commit(char* end) { next_ = end; }

  /// Writes out what is held; the buffer is empty afterwards even when the write fails.
  void flush();

  std::size_t pending() const { return static_cast<std::size_t>(next_ - data_.get()); }

  /// Pieces up to this size are copied by copyShort.
  static constexpr std::size_t kShortPiece = 32;

  /// Copies `size` bytes, at most kShortPiece, without a call: two copies that may overlap cover
  /// every size of a range.
  static void copyShort(char* to, const char* from, std::size_t size) {
    if (size == 1) {
      // A single character, the most common piece of all.
      *to = *from;
    } else if (size >= 16) {
      copyWord<16>(to, from);
      copyWord<16>(to + size - 16, from + size - 16);
    } else if (size >= 8) {
      copyWord<8>(to, from);
      copyWord<8>(to + size - 8, from + size - 8);
    } else if (size >= 4) {
      copyWord<4>(to, from);
      copyWord<4>(to + size - 4, from + size - 4);
    } else if (size > 1) {
      to[0] = from[0];
      to[1] = from[1];
      to[size - 1] = from[size - 1];
    }
  }

 private:
  template <std::size_t kWidth>
  static void copyWord(char* to, const char* from) {
    char word[kWidth];
    std::memcpy(word, from, kWidth);
    std::memcpy(to, word, kWidth);
  }

  void spill(std::string_view bytes);
  void makeRoom(std::size_t size);

  ByteSink& sink_;
  std::unique_ptr<char[]> data_;
  // The next free byte and the end of the buffer: the one test of room is a comparison of two.
  char* next_;
  char* end_;
};
