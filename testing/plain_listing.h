/// The listing that a program file must give, worked out the plain way for the walk check to compare with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumvane {

/// What the screen and the text listing must hold after a walk. The screen's text is as the walk
/// check records it, each line end as CR LF; `colours` holds the colour index in force for each of
/// its bytes, one byte per byte of `console`.
struct PlainListing {
  std::string console;
  std::string colours;
  std::string text;
  bool limitReached = false;
};

/// The listing of the first `size` bytes at `data`, stopped after the line record whose question is
/// number `escapeAt` (from 0; -1 for none). It reads the byte names from testing/data/char_names.tsv,
/// written by hand from the character tables, and has no part in common with the program's walker,
/// writers or tables, so that a wrong name, colour or line number there shows as a difference.
PlainListing plainListing(const std::uint8_t* data, std::size_t size, int escapeAt);

}  // namespace lumvane
