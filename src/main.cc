// Runs the program on the host that the build is for: the dialogue, or, given arguments, the
// command line's run.
#include <cstdlib>
#include <string>
#include <vector>

#include "host/command_line_host.h"
#include "host/host.h"
#include "run/command_line_run.h"
#include "run/run_driver.h"

namespace {

constexpr int kStandardError = 2;

// Read before the host is opened; the run is handed over as a plain function.
std::vector<std::string> gArguments;

int listFromCommandLine(lumvane::Host& host) {
  lumvane::endQuietlyWhenOutputCloses();
  lumvane::CommandLineHost streams;
  streams.standardOutput = &host.standardOutput();
  streams.standardError = &host.standardError();
  streams.standardInput = &host.standardInput();
  streams.files = &host.files();
  streams.outputIsTerminal = host.standardOutputIsTerminal();
  streams.errorIsTerminal = lumvane::isTerminal(kStandardError);
  streams.errorColumns = lumvane::terminalColumns(kStandardError);
  const char* noColor = std::getenv("NO_COLOR");
  streams.noColor = noColor != nullptr && noColor[0] != '\0';
  streams.stop = &host.stop();
  const int status = lumvane::runCommandLine(gArguments, streams);
  host.endByStop();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  gArguments = lumvane::programArguments(argc, argv);
  if (!gArguments.empty()) return lumvane::runOnHost(listFromCommandLine);
  return lumvane::runOnHost([](lumvane::Host& host) {
    const lumvane::ErrorOutput errors{&host.standardError(), !host.standardErrorIsScreen()};
    const int status = lumvane::runLumvane(host.console(), host.files(), errors, &host.stop());
    // However the run ended, with its files closed by now: a request to end it ends it.
    host.endByStop();
    return status;
  });
}
