/// Turns the bytes a terminal sends for key presses into keys, escape sequences included.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"

namespace lumvane {

class KeyDecoder {
 public:
  /// Decodes `bytes`, appending each complete key to `keys`; a sequence may span calls.
  void feed(std::string_view bytes, std::deque<Key>& keys);

  /// True while the bytes of an unfinished escape sequence are held back.
  bool pending() const { return state_ != State::kGround; }

  /// True once "ESC [" or "ESC O" has come and the rest of the sequence has not: the bytes so far can
  /// only be the start of a key, where a lone Esc may be a key of its own.
  bool sequenceBegun() const { return state_ == State::kControlSequence || state_ == State::kSingleShift; }

  /// No further byte came in time: a lone Esc is the Esc key, an unfinished sequence is dropped.
  void timeOut(std::deque<Key>& keys);

 private:
  enum class State { kGround, kEscape, kControlSequence, kSingleShift };

  void feedByte(char byte, std::deque<Key>& keys);
  void finishControlSequence(char final, std::deque<Key>& keys);

  State state_ = State::kGround;
  std::string parameters_;
};

/// The two-character key of a PC scan code: the character 0, then the code.
Key scanCodeKey(int scanCode);

/// PC scan codes of the keys the line editor knows.
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;

}  // namespace lumvane
