/// The text entries of every code in the machine's other character set and with Unicode pictures.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumvane {

/// Which of the machine's two character sets a listing shows its codes in.
enum class Charset : unsigned char {
  kUpper,  ///< upper case and graphics, the set the machine starts in
  kLower,  ///< lower and upper case
};

/// The text of `code` outside or inside quotes, as CharTables::textEntry gives it for the upper-case
/// set without Unicode. In the lower-case set codes 0x41-0x5A are a-z (keywords too, as the machine
/// lists them), 0x61-0x7A and 0xC1-0xDA are A-Z, and the four graphics characters that the set
/// shows otherwise take names of their own. With `unicode` a graphics character's mnemonic becomes
/// the UTF-8 of the character that shows it (unicode_glyphs.h); control codes, reversed
/// characters and the lower-case set's own four keep their mnemonics. Fixed when the program is
/// compiled.
std::string_view styledEntry(std::uint8_t code, bool inQuote, Charset charset, bool unicode);

}  // namespace lumvane
