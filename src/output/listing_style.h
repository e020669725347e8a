/// How the command line's listings write their lines: exactly, in the lower-case set, with pictures.
#pragma once

#include "tables/styled_entries.h"

namespace lumvane {

struct ListingStyle {
  /// A listing from which the program's bytes can be made again: the LOAD address line is kept, and
  /// every byte that the ordinary text would not give back is written {$hh}.
  bool exact = false;
  Charset charset = Charset::kUpper;
  /// Graphics characters as the Unicode characters that show them, in UTF-8.
  bool unicode = false;

  /// The listing the dialogue writes, which the walk's own line text already is.
  bool ordinary() const { return !exact && charset == Charset::kUpper && !unicode; }
};

}  // namespace lumvane
