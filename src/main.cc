// Runs the program on the host that the build is for.
#include "host/host.h"
#include "run/run_driver.h"

int main() {
  return lumvane::runOnHost([](lumvane::Host& host) {
    const lumvane::ErrorOutput errors{&host.standardError(), !host.standardErrorIsScreen()};
    const int status = lumvane::runLumvane(host.console(), host.files(), errors, &host.stop());
    // However the run ended, with its files closed by now: a request to end it ends it.
    host.endByStop();
    return status;
  });
}
