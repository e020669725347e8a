/// The text and cursor of a line being typed, changed key by key.
#pragma once

#include <cstddef>
#include <string>

#include "platform/console.h"

class LineEditor {
 public:
  enum class Outcome {
    kUnchanged,  ///< a key the editor does not use
    kEdited,     ///< text, cursor or typing mode changed
    kRefused,    ///< a character beyond the length limit: beep
    kEnter,
    kBreak,
  };

  explicit LineEditor(std::size_t maxLength) : maxLength_(maxLength) {}

  Outcome apply(const Key& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool overwriting() const { return overwrite_; }

 private:
  Outcome type(char character);
  Outcome edit(int scanCode);

  std::size_t maxLength_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool overwrite_ = false;
};
