/// A keyboard in memory: scripted bytes handed out chunk by chunk, ended once they are used up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "io/byte_source.h"

namespace lumvane {

class ScriptedKeyboard : public ByteSource {
 public:
  /// A chunk that stands for the typist stopping: a timed read that meets it sees no byte in
  /// time; an untimed read waits past it for the next chunk.
  static inline const std::string kPause;
  /// A chunk that stands for a wait woken by a signal: the read that meets it, timed or not, sees no
  /// byte, and the input goes on.
  static inline const std::string kWoken = std::string("\0woken", 6);

  ScriptedKeyboard() = default;
  /// All of `bytes` arrives with the first read.
  explicit ScriptedKeyboard(std::string bytes) { type(std::move(bytes)); }
  /// Each chunk arrives with one read (several when a read has less room than the chunk); kPause
  /// and kWoken stand for what they name.
  explicit ScriptedKeyboard(const std::vector<std::string>& chunks) {
    for (const std::string& chunk : chunks) {
      if (chunk == kPause) {
        pause();
      } else if (chunk == kWoken) {
        wake();
      } else {
        type(chunk);
      }
    }
  }

  /// Bytes that arrive with one read, whatever they hold.
  void type(std::string bytes) {
    if (!bytes.empty()) chunks_.push_back(Chunk{Chunk::kBytes, std::move(bytes)});
  }
  /// As kPause.
  void pause() { chunks_.push_back(Chunk{Chunk::kPause, {}}); }
  /// As kWoken.
  void wake() { chunks_.push_back(Chunk{Chunk::kWoken, {}}); }

  std::size_t readSome(char* buffer, std::size_t capacity, int timeoutMs) override {
    ++readCalls;
    timeouts.push_back(timeoutMs);
    if (onRead) onRead();
    if (ended_ || capacity == 0) return 0;
    if (!chunks_.empty() && chunks_.front().kind == Chunk::kWoken) {
      chunks_.pop_front();
      return 0;
    }
    if (timeoutMs < 0) {
      while (!chunks_.empty() && chunks_.front().kind == Chunk::kPause) chunks_.pop_front();
    }
    if (chunks_.empty()) {
      // As with a file descriptor, the end shows as a read that finds nothing more.
      ended_ = true;
      return 0;
    }
    if (chunks_.front().kind != Chunk::kBytes) {
      chunks_.pop_front();
      return 0;
    }
    std::string& chunk = chunks_.front().bytes;
    const std::size_t count = std::min(capacity, chunk.size());
    std::memcpy(buffer, chunk.data(), count);
    chunk.erase(0, count);
    if (chunk.empty()) chunks_.pop_front();
    return count;
  }

  bool ended() const override { return ended_; }

  /// True when every scripted byte and pause has been handed out.
  bool drained() const { return chunks_.empty(); }

  int readCalls = 0;
  /// The wait of each read, in order.
  std::vector<int> timeouts;
  /// Called at the start of each read, for instance to see what was on the screen by then.
  std::function<void()> onRead;

 private:
  struct Chunk {
    enum Kind { kBytes, kPause, kWoken };
    Kind kind;
    std::string bytes;
  };

  std::deque<Chunk> chunks_;
  bool ended_ = false;
};

}  // namespace lumvane
