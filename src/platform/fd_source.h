/// Bytes from a file descriptor such as standard input, each wait a poll(2).
#pragma once

#include "platform/byte_source.h"

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}

  std::size_t readSome(char* buffer, std::size_t capacity, int timeoutMs) override;
  bool ended() const override { return ended_; }

 private:
  int fd_;
  bool ended_ = false;
};
