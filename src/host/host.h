/// The host a run is made on: its console, its files, standard error and the requests to end the run.
#pragma once

#include "console/console.h"
#include "io/byte_sink.h"
#include "io/byte_source.h"
#include "io/file_system.h"
#include "io/stop_signal.h"

namespace lumvane {

/// One per process, given by `runOnHost`. Going away gives back everything that it took.
class Host {
 public:
  virtual ~Host() = default;

  virtual Console& console() = 0;
  virtual FileSystem& files() = 0;
  /// Standard error, which may be the screen itself.
  virtual ByteSink& standardError() = 0;
  /// True when standard error leads to the same file or device as the screen.
  virtual bool standardErrorIsScreen() const = 0;
  virtual const StopSignal& stop() const = 0;

  /// For a run from the command line, which writes and reads the streams without the console: the
  /// bytes that the screen is written with (on a Windows console its colours become text attributes),
  /// the keyboard's bytes, and whether standard output is a terminal.
  virtual ByteSink& standardOutput() = 0;
  virtual ByteSource& standardInput() = 0;
  virtual bool standardOutputIsTerminal() const = 0;

  /// On the way out, with every file closed: ends the process by the request to end the run, when
  /// one has come, the terminal given back first. Returns when none has.
  virtual void endByStop() noexcept = 0;
};

/// Opens the host that the build is for, hands it to `run`, and closes it again once `run` has
/// returned its exit status. Opening takes the standard streams: one that is not open is held by the
/// null device first, so that no file the run opens can take its place; it still reads as ended and
/// refuses to be written, as a closed one does.
int runOnHost(int (*run)(Host& host));

}  // namespace lumvane
