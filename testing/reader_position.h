/// Where a program file reader stands, told by what it does rather than by a member of its own.
#pragma once

#include <cstddef>

#include "decode/program_file_reader.h"
#include "run_error.h"

namespace lumvane {

/// The size limit less the bytes that a copy of `reader` can still read before it fails there.
inline std::size_t readerPosition(ProgramFileReader reader) {
  std::size_t readable = 0;
  try {
    for (; readable <= ProgramFileReader::kByteLimit; ++readable) reader.readByte();
  } catch (const RunError&) {
  }
  return ProgramFileReader::kByteLimit - readable;
}

}  // namespace lumvane
