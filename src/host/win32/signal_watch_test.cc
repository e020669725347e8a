#include "host/win32/signal_watch.h"

#include <gtest/gtest.h>

#include "testing/fake_terminal_mode.h"

namespace lumvane {

namespace {

// The requests themselves come from a console, which these tests do not have; the wine check sends
// one to the built program. Here: what the run sees while none has come.
TEST(SignalWatchWin32, WithoutARequestNothingIsPendingAndNothingIsGivenBack) {
  FakeTerminalMode terminal;
  {
    const SignalWatch signals(terminal);
    EXPECT_FALSE(signals.pending());
    const StopSignal& seenByTheRun = signals;
    EXPECT_FALSE(seenByTheRun.pending());
  }
  EXPECT_EQ(terminal.leaveCalls, 0);
}

}  // namespace

}  // namespace lumvane
