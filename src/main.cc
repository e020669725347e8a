// Opens the host and runs the program on it.
#include "host/host.h"
#include "run/run_driver.h"

int main() {
  using namespace lumvane;
  const std::unique_ptr<Host> host = openHost();
  const ErrorOutput errors{&host->standardError(), !host->standardErrorIsScreen()};
  const int status = runLumvane(host->console(), host->files(), errors, &host->stop());
  // However the run ended, with its files closed by now: a request to end it ends it.
  host->endByStop();
  return status;
}
