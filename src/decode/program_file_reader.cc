#include "decode/program_file_reader.h"

#include "platform/run_error.h"

std::uint8_t ProgramFileReader::readPastFile() {
  if (bytePosition < 0 || static_cast<std::size_t>(bytePosition) >= kByteLimit) {
    throw RunError("Bad record number", FaultSite::kReadProgram);
  }
  ++bytePosition;
  return 0;
}

std::uint16_t ProgramFileReader::readWord() {
  const unsigned low = readByte();
  const unsigned high = readByte();
  return static_cast<std::uint16_t>(low + 256 * high);
}
