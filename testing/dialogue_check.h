/// Types any bytes as keys into a line on a terminal of any width and checks the screen after each key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testing/screen_model.h"

namespace lumvane {

/// A line typed on a terminal, as the first bytes of an input set it up.
struct DialogueSetUp {
  std::size_t width = 80;          ///< 1 to 96 columns
  std::size_t promptLength = 23;   ///< cells of prompt before the line, over several rows or none
  std::size_t maxLength = 255;     ///< the line's limit in bytes: 255, or a short one reached sooner
  std::vector<std::string> reads;  ///< the keyboard's bytes, as many at a time as one read takes
  std::vector<bool> late;          ///< a read that misses the short wait for the rest of an escape sequence
};

/// The set-up of `size` bytes at `data`: four bytes choose the width, the prompt, the limit and how
/// the rest, the keys, is cut into reads.
DialogueSetUp dialogueSetUpOf(const std::uint8_t* data, std::size_t size);

/// Where the cursor must stand after a line.
enum class CursorAt {
  kCursor,   ///< before the glyph at the editor's cursor, or after the line
  kEnd,      ///< just after the line
  kNextRow,  ///< at the start of the row after the line
};

/// A terminal `width` cells wide and tall enough for `rows` rows below its first, which stands for
/// what the terminal showed before the prompt: "#" in every cell. The cursor is at the start of row 1.
ScreenModel dialogueScreen(std::size_t width, std::size_t rows);

/// The first thing that does not hold of `screen`, made by dialogueScreen(), for `line` typed after a
/// prompt of `startCell` cells of "P" from row 1, both laid out in rows of `rowWidth` cells at most,
/// or empty: no fault of the screen; row 0 as it was; the prompt as it was; each glyph of the line in
/// its cells (a wide character that would cross a row's end on the next row, the cell before it
/// blank; a byte or character that cannot be shown, or a character wider than the row, as "?");
/// nothing anywhere else; the cursor where `at` says, not waiting for a wrap. `cursor` is a byte
/// offset into `line`.
std::string checkLineOnScreen(const ScreenModel& screen, std::size_t rowWidth, std::size_t startCell,
                              std::string_view line, std::size_t cursor, CursorAt at);

/// The first thing that does not hold when `setUp` is typed, or empty. The keys go through the key
/// decoder and the line editor, which must hold what a plain line (testing/plain_line.h) reading the
/// same bytes holds, and the screen is checked after each key, until Enter, Ctrl+C or the end of
/// the keys; then the same bytes go through the console's own readLine, whose line, screen and beeps
/// (one for each read with a refused character) must agree. A character that the terminal sizes
/// otherwise than the program is typed as a stand-in of the same length and of the terminal's
/// width, whose width is not in doubt, and a line in which bytes typed apart make another such
/// character is checked no further: where the two disagree on it, neither the screen nor the plain
/// line can tell a right answer from a wrong one.
std::string checkDialogue(const DialogueSetUp& setUp);

/// checkDialogue(dialogueSetUpOf(data, size)).
std::string dialogueCheck(const std::uint8_t* data, std::size_t size);

}  // namespace lumvane
