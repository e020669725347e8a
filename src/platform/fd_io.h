/// Whole-buffer writes to a file descriptor, the one place that retries short and interrupted writes.
#pragma once

#include <string_view>

#include "platform/byte_sink.h"
#include "platform/host_error.h"
#include "run_error.h"

/// Writes all of `bytes` to `fd`, or throws RunError with the message for the failure.
void writeAll(int fd, std::string_view bytes, FaultSite site);

/// A descriptor that the program does not own, such as standard output.
class FdSink : public ByteSink {
 public:
  FdSink(int fd, FaultSite site) : fd_(fd), site_(site) {}

  void writeBytes(std::string_view bytes) override { writeAll(fd_, bytes, site_); }

 private:
  int fd_;
  FaultSite site_;
};
