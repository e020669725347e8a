/// A terminal stand-in whose answers are set by the test and whose take-overs are counted.
#pragma once

#include "console/terminal_mode.h"
#include "run_error.h"

namespace lumvane {

class FakeTerminalMode : public TerminalMode {
 public:
  FakeTerminalMode() = default;
  FakeTerminalMode(bool inputTerminal, bool outputTerminal, int columnCount = 80, int rowCount = 0)
      : inputTerminal(inputTerminal),
        outputTerminal(outputTerminal),
        columnCount(columnCount),
        rowCount(rowCount) {}

  void enter() override {
    ++enterCalls;
    if (failEnter) throw RunError("Illegal function call", FaultSite::kConsoleSetup);
  }
  void leave() noexcept override { ++leaveCalls; }

  bool inputIsTerminal() const override { return inputTerminal; }
  bool outputIsTerminal() const override { return outputTerminal; }
  int columns() const override { return columnCount; }
  int rows() const override { return rowCount; }

  TerminalChanges takeChanges() noexcept override {
    const TerminalChanges taken = changes;
    changes = TerminalChanges{};
    return taken;
  }
  bool changed() const noexcept override { return changes.resized || changes.takenAgain; }
  bool away() const noexcept override { return awayNow; }
  /// Counted; with `foregroundAgain`, takes the terminal again as the guard does.
  void reclaim() noexcept override {
    ++reclaimCalls;
    if (!awayNow || !foregroundAgain) return;
    awayNow = false;
    changes.takenAgain = true;
  }

  /// A new window size, told as SIGWINCH tells it.
  void resize(int columns, int rowsHigh) {
    columnCount = columns;
    rowCount = rowsHigh;
    changes.resized = true;
  }

  bool inputTerminal = false;
  bool outputTerminal = false;
  int columnCount = 80;
  int rowCount = 0;
  /// What takeChanges tells next.
  TerminalChanges changes;
  bool awayNow = false;
  bool foregroundAgain = false;
  int reclaimCalls = 0;
  /// Makes enter() fail as a terminal that cannot be set up does.
  bool failEnter = false;
  int enterCalls = 0;
  int leaveCalls = 0;
};

}  // namespace lumvane
