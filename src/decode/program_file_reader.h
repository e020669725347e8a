/// Reads a program file's bytes and little-endian words strictly in sequence, up to the size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumvane {

class ProgramFileReader {
 public:
  /// The position is a signed 16-bit count, so no more than this many bytes can be read.
  static constexpr std::size_t kByteLimit = 32767;

  /// `bytes` is the start of the file, at least its first kByteLimit bytes when it is that long.
  explicit ProgramFileReader(std::string_view bytes)
      : bytes_(bytes), readable_(bytes.size() < kByteLimit ? bytes.size() : kByteLimit) {}

  /// The next byte, or 0 past the end of the file; throws RunError("Bad record number") at the limit.
  std::uint8_t readByte() {
    if (position_ < readable_) return static_cast<std::uint8_t>(bytes_[position_++]);
    return readPastFile();
  }
  /// Two bytes, the first the low one.
  std::uint16_t readWord() {
    // Both in the file, as they are but at its very end: one test for the two, as a walk reads two words a
    // line.
    if (position_ + 2 <= readable_) {
      const auto low = static_cast<std::uint8_t>(bytes_[position_]);
      const auto high = static_cast<std::uint8_t>(bytes_[position_ + 1]);
      position_ += 2;
      return static_cast<std::uint16_t>(low + 256 * high);
    }
    const unsigned low = readByte();
    const unsigned high = readByte();
    return static_cast<std::uint16_t>(low + 256 * high);
  }

  /// A line body: the bytes up to its end byte 0, which is taken too (past the end of the file
  /// that is the first of the zeros there). `ended` is false when the size limit comes first: the
  /// body is cut there, and the next readByte fails.
  struct LineBody {
    std::string_view bytes;
    bool ended = false;
  };
  LineBody readLineBody();

 private:
  // Zero past the end of the file, or the error at the limit.
  std::uint8_t readPastFile();

  std::string_view bytes_;
  std::size_t readable_;
  std::size_t position_ = 0;
};

}  // namespace lumvane
