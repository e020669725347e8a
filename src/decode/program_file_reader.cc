#include "decode/program_file_reader.h"

#include <cstring>

#include "run_error.h"

namespace lumvane {

std::uint8_t ProgramFileReader::readPastFile() {
  if (position_ >= kByteLimit) throw RunError("Bad record number", FaultSite::kReadProgram);
  ++position_;
  return 0;
}

ProgramFileReader::LineBody ProgramFileReader::readLineBody() {
  if (position_ >= readable_) {
    // Past the end of the file the end byte is one of its zeros, unless the limit comes first.
    if (position_ >= kByteLimit) return LineBody{{}, false};
    ++position_;
    return LineBody{{}, true};
  }
  const char* const from = bytes_.data() + position_;
  const std::size_t available = readable_ - position_;
  const void* const endByte = std::memchr(from, 0, available);
  if (endByte != nullptr) {
    const auto length = static_cast<std::size_t>(static_cast<const char*>(endByte) - from);
    position_ += length + 1;
    return LineBody{std::string_view(from, length), true};
  }
  // The body runs to the end of what can be read: in a file shorter than the limit, the zero
  // past its end is the end byte.
  position_ = readable_;
  const bool ended = readable_ < kByteLimit;
  if (ended) ++position_;
  return LineBody{std::string_view(from, available), ended};
}

}  // namespace lumvane
