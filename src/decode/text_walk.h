/// The walk of a program to its ordinary text alone, each line's text put straight into the text's buffer.
#pragma once

#include <string_view>

#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "io/output_buffer.h"

namespace lumvane {

/// Writes into `out` what a walk writes to a listing of the ordinary text with `lineEnd` after each
/// finished line, and nothing else: no load address line, no head or foot. It reads `reader` and asks
/// `stop` as such a walk does, and fails as it does. A batch lists many programs to their text files
/// and nothing else; this leaves out making each line's runs and text only to copy the text.
void walkToText(ProgramFileReader& reader, StopQuestion& stop, OutputBuffer& out, std::string_view lineEnd);

}  // namespace lumvane
