/// The questions of the dialogue and the rules that turn typed answers into options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace lumvane {

/// Thrown when Ctrl+C ends a typed line; the run ends after "*Break*".
struct BreakRequest {};

/// The longest line that can be typed.
constexpr std::size_t kMaxLineLength = 255;

/// The answer in a typed line, or nothing when the line must be typed again ("Redo from start"):
/// leading blanks skipped; a quoted answer runs to the next quote, an unquoted one to the line's end,
/// less its trailing blanks, and may hold no comma; only blanks may follow a closing quote.
std::optional<std::string> parseLineAnswer(std::string_view line);

/// The file-name answer less one trailing ".PRG" in any letter case: the start of `answer`.
std::string_view baseNameOf(std::string_view answer);

/// The names under which the program file is looked for, in order: the base name with ".prg"; then,
/// when the answer ended in ".PRG" in another letter case, the answer as typed, for a disk that tells
/// letter case apart and holds "GAME.PRG" but no "GAME.prg". A later name is tried only when no file
/// has the one before. The listing files are named from the base name either way.
std::vector<std::string> programFileNames(std::string_view answer);

/// Shows `prompt`, "? " and reads an answer, asking again until it parses; throws BreakRequest, and
/// RunError("Bad file name") for a line from a script longer than kMaxLineLength.
std::string askLine(Console& console, std::string_view prompt);

/// Shows `question` and waits for Y, N or Enter (which stands for `enterMeans`); every other key is
/// ignored. Throws RunError("Input past end of file") when the input ends first.
bool askYesNo(Console& console, std::string_view question, char enterMeans);

}  // namespace lumvane
