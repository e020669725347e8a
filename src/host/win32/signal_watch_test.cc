#include <gtest/gtest.h>
#include <windows.h>

#include "host/signal_watch.h"
#include "testing/fake_terminal_mode.h"

namespace lumvane {

namespace {

// The requests themselves come from a console, which these tests do not have; the wine check sends
// one to the built program. Here: what the run sees while none has come.
TEST(SignalWatchWin32, WithoutARequestNothingIsPendingAndAWaitLastsItsTime) {
  FakeTerminalMode terminal;
  const SignalWatch signals(terminal);
  EXPECT_FALSE(signals.pending());
  EXPECT_EQ(signals.signal(), 0);
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_EQ(signals.poll(nullptr, 0, 40), 0);
  const ULONGLONG waited = ::GetTickCount64() - start;
  EXPECT_GE(waited, 30u);
  EXPECT_LT(waited, 1000u);
  EXPECT_EQ(signals.poll(nullptr, 0, 0), 0);
  EXPECT_EQ(terminal.leaveCalls, 0);
}

}  // namespace

}  // namespace lumvane
