/// How many cells of a terminal row a character takes, from tables of this program's own.
#pragma once

namespace lumvane {

/// The width of a character that must never reach the terminal as it is.
constexpr int kUnprintable = -1;

/// 0 for a mark that combines with the character before it, 2 for an East Asian wide or full-width
/// character, 1 for the rest; kUnprintable for control and format characters, line and paragraph
/// separators, surrogates and non-characters. No locale is read, so the answer is the same on every
/// host and costs nothing at start-up.
int charWidth(char32_t codePoint);

}  // namespace lumvane
