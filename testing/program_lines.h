/// Program files read back the plain way into numbered lines, and walked into listings as a run walks them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "decode/listing.h"
#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "testing/program_file.h"

namespace lumvane {

/// The lines of a program file that reaches its end link within the size limit, read the plain way,
/// a byte at a time; a file that does not gives the lines before the fault.
inline std::vector<NumberedLine> linesOf(std::string_view file) {
  std::vector<NumberedLine> lines;
  const auto byteAt = [&file](std::size_t at) {
    return at < file.size() ? static_cast<unsigned char>(file[at]) : 0u;
  };
  std::size_t at = 2;
  while (at + 4 <= ProgramFileReader::kByteLimit && (byteAt(at) != 0 || byteAt(at + 1) != 0)) {
    NumberedLine line;
    line.number = byteAt(at + 2) + 256 * byteAt(at + 3);
    at += 4;
    while (at < file.size() && file[at] != '\0') line.body += file[at++];
    if (at >= file.size() || at >= ProgramFileReader::kByteLimit) break;
    ++at;
    lines.push_back(line);
  }
  return lines;
}

/// Walks `file` into `listings` to the end link, as a run does when no key is pressed.
inline void walkInto(std::string_view file, const std::vector<Listing*>& listings) {
  class NeverStop : public StopQuestion {
   public:
    bool stopAfterLine() override { return false; }
  };
  NeverStop neverStop;
  ProgramFileReader reader(file);
  ProgramWalker(reader, listings, neverStop).walkProgram();
}

}  // namespace lumvane
