/// A terminal stand-in whose answers are set by the test and whose take-overs are counted.
#pragma once

#include "run_error.h"
#include "platform/terminal_mode.h"

class FakeTerminalMode : public TerminalMode {
 public:
  FakeTerminalMode() = default;
  FakeTerminalMode(bool inputTerminal, bool outputTerminal, int columnCount = 80)
      : inputTerminal(inputTerminal), outputTerminal(outputTerminal), columnCount(columnCount) {}

  void enter() override {
    ++enterCalls;
    if (failEnter) throw RunError("Illegal function call", FaultSite::kConsoleSetup);
  }
  void leave() noexcept override { ++leaveCalls; }

  bool inputIsTerminal() const override { return inputTerminal; }
  bool outputIsTerminal() const override { return outputTerminal; }
  int columns() const override { return columnCount; }

  bool inputTerminal = false;
  bool outputTerminal = false;
  int columnCount = 80;
  /// Makes enter() fail as a terminal that cannot be set up does.
  bool failEnter = false;
  int enterCalls = 0;
  int leaveCalls = 0;
};
