#include "decode/program_file_reader.h"

#include <cstring>

#include "platform/run_error.h"

std::uint8_t ProgramFileReader::readPastFile() {
  if (bytePosition < 0 || static_cast<std::size_t>(bytePosition) >= kByteLimit) {
    throw RunError("Bad record number", FaultSite::kReadProgram);
  }
  ++bytePosition;
  return 0;
}

ProgramFileReader::LineBody ProgramFileReader::readLineBody() {
  if (bytePosition < 0) return LineBody{{}, false};
  const auto start = static_cast<std::size_t>(bytePosition);
  if (start >= readable_) {
    // Past the end of the file the end byte is one of its zeros, unless the limit comes first.
    if (start >= kByteLimit) return LineBody{{}, false};
    readByte();
    return LineBody{{}, true};
  }
  const char* const from = bytes_.data() + start;
  const std::size_t available = readable_ - start;
  const void* const endByte = std::memchr(from, 0, available);
  if (endByte != nullptr) {
    const auto length = static_cast<std::size_t>(static_cast<const char*>(endByte) - from);
    bytePosition = static_cast<std::int16_t>(start + length + 1);
    return LineBody{std::string_view(from, length), true};
  }
  // The body runs to the end of what can be read: in a file shorter than the limit, the zero
  // past its end is the end byte.
  bytePosition = static_cast<std::int16_t>(readable_);
  const bool ended = readable_ < kByteLimit;
  if (ended) readByte();
  return LineBody{std::string_view(from, available), ended};
}
