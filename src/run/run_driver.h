/// The run from start-up to exit: banner, dialogue, files, the walk, closing prompt, fatal errors.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "io/byte_sink.h"
#include "io/file_system.h"
#include "io/stop_signal.h"
#include "run_error.h"

namespace lumvane {

/// Exit statuses: a run that ended through the fatal error report or "*Break*" fails.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

/// The banner line, after "Quorlith v" and the version.
inline constexpr std::string_view kMakerNotice = "VIC-20 BASIC lister by the lumvane project.";

/// Where the report line goes besides the screen: always when `separate` (standard error is not the
/// screen, so a script sees it), and whenever the screen itself could not be written.
struct ErrorOutput {
  ByteSink* sink = nullptr;
  bool separate = false;
};

/// Runs the program once on `console` and `files` and returns the exit status. A request to end the
/// run, as `stop` tells, ends the listing after the line being written, as Esc does, and skips the
/// closing prompt; a wait that it cuts short (ReadInterrupted) ends the run with nothing more shown.
/// Either way the caller then ends the process by the request.
int runLumvane(Console& console, FileSystem& files, const ErrorOutput& errors = {},
               const StopSignal* stop = nullptr);

/// The report line: message, module name and the failing operation's code location.
std::string fatalErrorLine(const std::string& message, FaultSite site);

}  // namespace lumvane
