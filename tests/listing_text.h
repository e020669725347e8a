/// Small helpers for comparing listings as a reader sees them.
#pragma once

#include <string>

/// `text` with its CR bytes left out, so that CR LF lines compare with LF ones.
inline std::string withoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

/// The LOAD address line that the program file `program` must give, worked out from its first bytes.
inline std::string loadAddressLine(const std::string& program) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const unsigned address = static_cast<unsigned char>(program[0]) + 256u * static_cast<unsigned char>(program[1]);
  std::string line = "LOAD address $";
  for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(address >> shift) & 0xF];
  return line;
}
