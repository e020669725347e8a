/// Reads a program file's bytes and little-endian words strictly in sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class ProgramFileReader {
 public:
  /// The position is a signed 16-bit count, so no more than this many bytes can be read.
  static constexpr std::size_t kByteLimit = 32767;

  /// `bytes` is the start of the file, at least its first kByteLimit bytes when it is that long.
  explicit ProgramFileReader(std::string_view bytes) : bytes_(bytes) {}

  /// The byte at `bytePosition`, or 0 past the end; throws RunError("Bad record number") at the limit.
  std::uint8_t readByte() {
    if (bytePosition < 0 || static_cast<std::size_t>(bytePosition) >= kByteLimit) failAtLimit();
    const auto position = static_cast<std::size_t>(bytePosition);
    ++bytePosition;
    return position < bytes_.size() ? static_cast<std::uint8_t>(bytes_[position]) : 0;
  }
  /// Two bytes, the first the low one.
  std::uint16_t readWord();

  std::int16_t bytePosition = 0;

 private:
  [[noreturn]] static void failAtLimit();

  std::string_view bytes_;
};
