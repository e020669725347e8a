/*
 * Turns PETSCII names into printable text one code at a time; fromPetscii keeps the raw bytes
 * beside it.
 */
#include "decode/member_name.h"

#include "tables/hex_digits.h"

namespace lumvane {

bool isPetsciiControl(std::uint8_t code) { return code < 0x20 || (code >= 0x80 && code < 0xA0); }

void appendPetsciiText(std::string& text, std::uint8_t code) {
  // Tested before the 0x20-0x5F range, which holds these codes too and would leave them upper
  // case.
  if (code >= 0x41 && code <= 0x5A) {
    text += static_cast<char>(code - 0x41 + 'a');
  } else if ((code >= 0xC1 && code <= 0xDA) || (code >= 0x61 && code <= 0x7A)) {
    // The low five bits number the letter in both ranges: 0xC7 and 0x67 give 7, "G".
    text += static_cast<char>((code & 0x1F) - 1 + 'A');
  } else if (code >= 0x20 && code <= 0x5F) {
    // The pound sign and the two arrows sit where ASCII has "\", "^" and "_".
    text += static_cast<char>(code);
  } else {
    text += "{$";
    text += lowerHexDigit(code >> 4);
    text += lowerHexDigit(code);
    text += '}';
  }
}

MemberName MemberName::fromPetscii(std::string_view petscii) {
  MemberName name;
  name.petscii = std::string(petscii);
  for (const char byte : petscii) appendPetsciiText(name.text, static_cast<std::uint8_t>(byte));
  return name;
}

}  // namespace lumvane
