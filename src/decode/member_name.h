/// A program's name inside a container: its PETSCII bytes, the text that shows them and its file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

struct MemberName {
  /// The name as the container holds it, its padding removed.
  std::string petscii;
  /// The name as printable ASCII, the way PC tools write PETSCII names: codes 0x41-0x5A are the
  /// letters a-z, the shifted letters 0xC1-0xDA (and their copies 0x61-0x7A) are A-Z, 0x20-0x40, 0x5B
  /// and 0x5D are themselves, the pound 0x5C is "\", the arrows 0x5E and 0x5F are "^" and "_", and
  /// every other code is written {$hh}, so that no two names look alike.
  std::string text;
  /// The name of the member's listing files before their extension: `text` in lower case, with
  /// / \ : * ? " < > |, control codes and trailing dots and blanks made "_", never empty and never a
  /// Windows device's name, and
  /// "~2", "~3"... added where two members of one container would share it.
  std::string fileName;

  /// The text and a file name, not yet made unique, for the PETSCII bytes of a name.
  static MemberName fromPetscii(std::string_view petscii);
};

/// Gives each name that repeats an earlier one in `names` (in order) the first free suffix "~2",
/// "~3"..., so that no two members' listing files share a name.
void makeFileNamesUnique(std::vector<MemberName>& names);

}  // namespace lumvane
