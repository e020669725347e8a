#include "console/progress_line.h"

#include <vector>

#include "text/char_width.h"
#include "text/utf8_char.h"

namespace lumvane {

namespace {

// A character and the cells it takes; a byte that is no printable character is shown as "?".
struct ShownChar {
  std::string_view bytes;
  std::size_t cells;
};

std::vector<ShownChar> shownChars(std::string_view text) {
  std::vector<ShownChar> chars;
  while (!text.empty()) {
    const Utf8Char c = decodeUtf8(text);
    const int width = c.valid ? charWidth(c.codePoint) : kUnprintable;
    if (width == kUnprintable) {
      chars.push_back(ShownChar{"?", 1});
    } else {
      chars.push_back(ShownChar{text.substr(0, c.size), static_cast<std::size_t>(width)});
    }
    text.remove_prefix(c.size);
  }
  return chars;
}

}  // namespace

ProgressLine::~ProgressLine() noexcept {
  try {
    erase();
  } catch (...) {
    // Standard error is gone; there is nothing left to tidy.
  }
}

void ProgressLine::show(std::size_t done, std::size_t all, std::string_view name) {
  std::string line = "\rlumvane: " + std::to_string(done) + "/" + std::to_string(all) + " ";
  const std::size_t room = static_cast<std::size_t>(columns_ - 1);
  std::size_t cells = line.size() - 1;
  const std::vector<ShownChar> chars = shownChars(name);
  std::size_t nameCells = 0;
  for (const ShownChar& c : chars) nameCells += c.cells;
  std::size_t first = 0;
  if (cells + nameCells > room) {
    // The end of a path names the file; its start is left out, marked by "...".
    line += "...";
    cells += 3;
    while (first < chars.size() && cells + nameCells > room) nameCells -= chars[first++].cells;
  }
  for (std::size_t i = first; i < chars.size(); ++i) line += chars[i].bytes;
  cells += nameCells;
  // Blanks over what is left of a longer line before.
  const std::size_t blanks = shownCells_ > cells ? shownCells_ - cells : 0;
  line.append(blanks, ' ');
  line.append(blanks, '\b');
  out_.writeBytes(line);
  shownCells_ = cells;
}

void ProgressLine::erase() {
  if (shownCells_ == 0) return;
  std::string line = "\r";
  line.append(shownCells_, ' ');
  line += '\r';
  shownCells_ = 0;
  out_.writeBytes(line);
}

}  // namespace lumvane
