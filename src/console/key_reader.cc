#include "console/key_reader.h"

namespace lumvane {

namespace {

// A lone Esc is the Esc key once no byte has followed it for this long. The bytes of a key's sequence
// usually come together, but a laggy link (ssh over a slow line) can part them by tens of
// milliseconds; a person does not notice the wait for Esc itself.
constexpr int kEscapeWaitMs = 200;
// Once "ESC [" or "ESC O" has come, what follows can only be the rest of a key: it is waited for longer.
constexpr int kSequenceWaitMs = 1000;
constexpr std::size_t kChunk = 4096;

}  // namespace

std::size_t KeyReader::fill(int timeoutMs) {
  char buffer[kChunk];
  const std::size_t got = source_.readSome(buffer, sizeof buffer, timeoutMs);
  if (!terminal_) {
    for (std::size_t i = 0; i < got; ++i) keys_.emplace_back(1, buffer[i]);
    return got;
  }
  decoder_.feed(std::string_view(buffer, got), keys_);
  // A sequence left open at the end of a read is finished or ended now, even with keys waiting, so
  // that a lone Esc never waits for the next key. Each pass either takes bytes that arrived within
  // the wait or ends the sequence.
  while (decoder_.pending()) {
    const int wait = decoder_.sequenceBegun() ? kSequenceWaitMs : kEscapeWaitMs;
    const std::size_t more = source_.readSome(buffer, sizeof buffer, wait);
    if (more == 0) {
      decoder_.timeOut(keys_);
    } else {
      decoder_.feed(std::string_view(buffer, more), keys_);
    }
  }
  return got;
}

Key KeyReader::take(int timeoutMs) {
  for (;;) {
    if (keys_.empty()) {
      if (source_.ended()) return {};
      const std::size_t got = fill(timeoutMs);
      if (keys_.empty()) {
        // A timed wait that saw nothing, the end of input, or an untimed wait woken without a byte.
        // Bytes that made no key (a sequence not known) are followed by the next read.
        if (timeoutMs >= 0 || source_.ended() || got == 0) return {};
        continue;
      }
    }
    Key key = std::move(keys_.front());
    keys_.pop_front();
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (key == "\n") continue;
    }
    return key;
  }
}

void KeyReader::discardWaiting() {
  keys_.clear();
  // Each pass takes one chunk of what is waiting; a flood of input ends the loop too.
  for (int pass = 0; pass < 64 && !source_.ended(); ++pass) {
    fill(0);
    if (keys_.empty()) break;
    keys_.clear();
  }
  decoder_.timeOut(keys_);
  keys_.clear();
}

}  // namespace lumvane
