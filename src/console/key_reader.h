/// Gives the keys typed, one at a time, from a terminal or from a stream of bytes.
#pragma once

#include <deque>

#include "console/console.h"
#include "console/key_decoder.h"
#include "io/byte_source.h"

namespace lumvane {

class KeyReader {
 public:
  /// With `terminal` set, escape sequences are decoded; otherwise every byte is one key.
  KeyReader(ByteSource& source, bool terminal) : source_(source), terminal_(terminal) {}

  /// The next key, waiting at most `timeoutMs` (-1: until one comes); empty when none came. A wait
  /// without a time limit is empty at the end of the input, or when the input was woken without a
  /// byte (the terminal changed); `ended` tells the two apart.
  Key next(int timeoutMs) {
    // Between the lines of a listing read from a script, the keys have long run out.
    if (keys_.empty() && source_.ended()) return {};
    return take(timeoutMs);
  }

  /// True once the input has ended and every key from it has been taken.
  bool ended() const { return keys_.empty() && !decoder_.pending() && source_.ended(); }

  /// True while keys from the last read are still to be taken: the next key needs no read.
  bool hasWaitingKeys() const { return !keys_.empty(); }

  /// Drops every key typed so far, reading what is already waiting.
  void discardWaiting();

  /// Drops the next key if it is a line feed: after CR, "\r\n" is one line end.
  void skipLineFeed() { skipLineFeed_ = true; }

 private:
  Key take(int timeoutMs);
  /// Reads once, and decodes; the number of bytes read.
  std::size_t fill(int timeoutMs);

  ByteSource& source_;
  bool terminal_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool skipLineFeed_ = false;
};

}  // namespace lumvane
