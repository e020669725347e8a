/// The hexadecimal digits: upper case where the program shows a number, lower case in bitmap names.
#pragma once

namespace lumvane {

inline constexpr char kHexDigits[] = "0123456789ABCDEF0123456789abcdef";

/// The digit of the lowest four bits of `value`.
constexpr char upperHexDigit(unsigned value) { return kHexDigits[value & 0xF]; }
constexpr char lowerHexDigit(unsigned value) { return kHexDigits[16 + (value & 0xF)]; }

}  // namespace lumvane
