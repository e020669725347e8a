/// Bytes to and from Windows handles, standard input and output among them, with no CR LF translation.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

#include "io/byte_sink.h"
#include "io/byte_source.h"
#include "run_error.h"

namespace lumvane {

class StopSignal;

/// Writes all of `bytes` to `handle`, or throws RunError with the message for the failure.
void writeAll(HANDLE handle, std::string_view bytes, FaultSite site);

/// A handle that the program does not own, such as standard output. With `signals`, the screen is
/// let go once a request to end the run has come: what is not written by then is dropped.
class HandleSink : public ByteSink {
 public:
  HandleSink(HANDLE handle, FaultSite site, const StopSignal* signals = nullptr)
      : handle_(handle), site_(site), signals_(signals) {}

  void writeBytes(std::string_view bytes) override;

 private:
  HANDLE handle_;
  FaultSite site_;
  const StopSignal* signals_;
};

/// Bytes from a handle that the program does not own: a pipe, a file or a device. Windows cannot
/// wait for a pipe with a time limit (and wine cannot even look into one), so a pipe is read by a
/// thread of its own, a little ahead, and a wait is a wait for that thread; a file or a device is
/// read straight away. With `signals`, a request to end the run ends a wait: a timed one returns,
/// one without a limit throws ReadInterrupted.
class HandleSource : public ByteSource {
 public:
  explicit HandleSource(HANDLE handle, const StopSignal* signals = nullptr);

  std::size_t readSome(char* buffer, std::size_t capacity, int timeoutMs) override;
  bool ended() const override { return ended_; }

  /// What the pipe's reading thread and the program share.
  struct PipeState;

 private:
  std::size_t readPipe(char* buffer, std::size_t capacity, int timeoutMs);

  HANDLE handle_;
  const StopSignal* signals_;
  std::shared_ptr<PipeState> pipe_;  // for a pipe only; the thread holds it too
  bool ended_ = false;
};

}  // namespace lumvane
