/// Writes a program line's text in a listing style, and where each byte's text ends in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/listing.h"
#include "output/listing_style.h"

namespace lumvane {

class StyledLineText {
 public:
  /// The number text, then each body byte's text in `style`; valid until the next call. For an
  /// exact style a byte is written as its ordinary text wherever the tokenizer reads that text
  /// back as the byte, and as {$hh} wherever it would not: a code listed {SYM}, a blank at the end
  /// of the line, a keyword in a REM or DATA, letters that would be crunched, an operator character
  /// that would become a token, two keywords that would run together.
  std::string_view write(const ProgramLine& line, const ListingStyle& style);

  /// Where the number text ends, then where each body byte's text ends, in bytes from the start.
  const std::vector<std::uint32_t>& ends() const { return ends_; }

 private:
  void writeExact(const ProgramLine& line);

  std::string text_;
  std::vector<std::uint32_t> ends_;
  // The line's bytes and their quote sides, for the exact text; kept from line to line.
  std::string bytes_;
  std::vector<bool> inQuote_;
  std::vector<bool> escaped_;
};

/// "{$hh}" with two lower-case hexadecimal digits.
std::string byteEscape(std::uint8_t code);

}  // namespace lumvane
