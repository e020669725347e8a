/// Text from UTF-8, which the program keeps inside, into UTF-16, which the Windows calls take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

/// `text` in UTF-16, or nothing when `text` is not well-formed UTF-8: a stray or missing continuation
/// byte, an overlong form, a surrogate, or a code point past U+10FFFF.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

/// Appends `codePoint`, at most U+10FFFF and no surrogate, in UTF-16: one unit, or a pair beyond U+FFFF.
void appendUtf16(char32_t codePoint, std::u16string& out);

}  // namespace lumvane
