/// Program files made from numbered lines, linked as the machine links them.
#pragma once

#include <string>
#include <vector>

namespace lumvane {

/// One line record: its number and its body bytes, without the end byte.
struct NumberedLine {
  unsigned number = 0;
  std::string body;
};

/// A program file loaded at `loadAddress`: each line with the link to the next one, then the end link.
inline std::string programFile(const std::vector<NumberedLine>& lines, unsigned loadAddress = 0x1001) {
  const auto word = [](std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
  };
  std::string file;
  word(file, loadAddress);
  for (const NumberedLine& line : lines) {
    // The link is the address of the next line: this one's two words, its body and its end byte on.
    word(file, loadAddress + static_cast<unsigned>(file.size()) - 2 + 4 +
                   static_cast<unsigned>(line.body.size()) + 1);
    word(file, line.number);
    file += line.body;
    file += '\0';
  }
  word(file, 0);
  return file;
}

}  // namespace lumvane
