#include "decode/program_file_reader.h"

#include "platform/run_error.h"

void ProgramFileReader::failAtLimit() { throw RunError("Bad record number", FaultSite::kReadProgram); }

std::uint16_t ProgramFileReader::readWord() {
  const unsigned low = readByte();
  const unsigned high = readByte();
  return static_cast<std::uint16_t>(low + 256 * high);
}
