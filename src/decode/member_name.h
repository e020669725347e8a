/// A program's name inside a container: its PETSCII bytes and the text that shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumvane {

struct MemberName {
  /// The name as the container holds it, its padding removed.
  std::string petscii;
  /// The name as printable ASCII, the way PC tools write PETSCII names: codes 0x41-0x5A are the
  /// letters a-z, the shifted letters 0xC1-0xDA (and their copies 0x61-0x7A) are A-Z, 0x20-0x40, 0x5B
  /// and 0x5D are themselves, the pound 0x5C is "\", the arrows 0x5E and 0x5F are "^" and "_", and
  /// every other code is written {$hh}, so that no two names look alike.
  std::string text;
  /// The text for the PETSCII bytes of a name.
  static MemberName fromPetscii(std::string_view petscii);
};

/// True for PETSCII's cursor, colour and other codes that print nothing.
bool isPetsciiControl(std::uint8_t code);

/// Adds the printable text of one PETSCII code, as `MemberName::text` writes it, to `text`.
void appendPetsciiText(std::string& text, std::uint8_t code);

}  // namespace lumvane
