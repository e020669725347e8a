/// The run from the command line: each FILE listed without a question, to standard output and files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/byte_sink.h"
#include "io/byte_source.h"
#include "io/file_system.h"
#include "io/stop_signal.h"

namespace lumvane {

/// Exit status of a mistake in the options; 0 and 1 are the dialogue's.
constexpr int kExitUsage = 2;

/// What the host gives the run: its standard streams, its files, and what it knows of them.
struct CommandLineHost {
  ByteSink* standardOutput = nullptr;
  ByteSink* standardError = nullptr;
  /// Read for the FILE "-".
  ByteSource* standardInput = nullptr;
  FileSystem* files = nullptr;
  bool outputIsTerminal = false;
  /// Only a terminal's standard error shows how far a long run has come.
  bool errorIsTerminal = false;
  int errorColumns = 80;
  /// NO_COLOR set to something not empty: no colour unless asked for with --color=always.
  bool noColor = false;
  /// Milliseconds from a fixed start, for the progress line; empty: the system's steady clock.
  std::function<std::uint64_t()> clockMs;
  /// A request to end the run ends it after the line being listed, its files whole.
  const StopSignal* stop = nullptr;
};

/// Reads `arguments` (those after the program's name) and does what they ask; the exit status: 0 when
/// every FILE was listed, 1 when one failed (each named on standard error, the rest still listed),
/// kExitUsage for a mistake in the options (nothing read or written then).
int runCommandLine(const std::vector<std::string>& arguments, const CommandLineHost& host);

}  // namespace lumvane
