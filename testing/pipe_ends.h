/// Both ends of a pipe for a test, each closed once: by the test, or at the end.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace lumvane {

class PipeEnds {
 public:
  PipeEnds() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      read_ = ends[0];
      write_ = ends[1];
    }
  }
  ~PipeEnds() {
    closeRead();
    closeWrite();
  }
  PipeEnds(const PipeEnds&) = delete;
  PipeEnds& operator=(const PipeEnds&) = delete;

  bool ok() const { return read_ >= 0; }
  int readEnd() const { return read_; }
  int writeEnd() const { return write_; }

  /// O_NONBLOCK on one end, as another program may leave a descriptor that it shares.
  void makeNonBlocking(int end) const { ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK); }

  void closeRead() {
    if (read_ >= 0) ::close(read_);
    read_ = -1;
  }
  void closeWrite() {
    if (write_ >= 0) ::close(write_);
    write_ = -1;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace lumvane
