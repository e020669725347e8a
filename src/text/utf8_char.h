/// The one UTF-8 coder: a character taken from UTF-8 bytes (its length and code point, or a byte that
/// starts none), and a code point put into them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumvane {

struct Utf8Char {
  std::size_t size = 1;    ///< bytes taken, 1 to 4; 1 for a byte that is no character
  char32_t codePoint = 0;  ///< meaningful only when `valid`
  bool valid = false;
};

/// The character at the start of `bytes`, which must not be empty. An overlong form, a surrogate, a
/// value past U+10FFFF and a sequence cut short are no character: their first byte is taken alone.
Utf8Char decodeUtf8(std::string_view bytes);

/// What `bytes` are as the first bytes of one character.
enum class Utf8Prefix {
  kComplete,    ///< exactly one whole character
  kIncomplete,  ///< the start of one: more bytes could complete it
  kInvalid,     ///< neither
};

Utf8Prefix classifyUtf8(std::string_view bytes);

/// Appends `codePoint`, at most U+10FFFF, in UTF-8.
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace lumvane
