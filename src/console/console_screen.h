/// A screen as the text console drives it: the Screen that the dialogue and the listing write on, the
/// echo of a line being typed, and what a changed terminal asks of it.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "console/terminal_mode.h"

namespace lumvane {

/// The terminal screen and the stream screen are the two; the console picks one when it is set up.
class ConsoleScreen : public Screen {
 public:
  /// Starts the echo of a line to be typed where the output stands.
  virtual void beginTyping() = 0;
  /// Shows the line typed so far, the cursor before its byte `cursor`.
  virtual void showTyping(std::string_view text, std::size_t cursor) = 0;
  /// Tells that a key was refused.
  virtual void beep() = 0;
  /// Ends the echo of `text`, the line that `end` ended; what follows starts on the next row, unless
  /// the line was broken off.
  virtual void endTyping(std::string_view text, LineEnd end) = 0;

  /// True when the screen is to be drawn again at the next wait.
  virtual bool drawAgainDue() const = 0;
  /// Meets what has happened to the terminal (`changes`, maybe none) when the console is about to
  /// wait (`waiting`) or between lines. True when the screen was drawn again, with the line being
  /// typed.
  virtual bool catchUp(const TerminalChanges& changes, bool waiting) = 0;
};

}  // namespace lumvane
