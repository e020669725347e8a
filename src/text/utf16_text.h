/// Text between UTF-8, which the program keeps inside, and UTF-16, which the Windows calls take and give.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

/// `text` in UTF-16, or nothing when `text` is not well-formed UTF-8: a stray or missing continuation
/// byte, an overlong form, a surrogate, or a code point past U+10FFFF.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

/// `text` in UTF-8; a surrogate without its partner becomes U+FFFD, as the console may hand one over.
std::string utf16ToUtf8(std::u16string_view text);

/// Appends `codePoint`, at most U+10FFFF and no surrogate, in UTF-16: one unit, or a pair beyond U+FFFF.
void appendUtf16(char32_t codePoint, std::u16string& out);

}  // namespace lumvane
