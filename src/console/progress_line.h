/// The line on a terminal's standard error that tells how far a long batch has come.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/byte_sink.h"

namespace lumvane {

/// "lumvane: DONE/ALL NAME", drawn over itself with a carriage return and blanks: no escape sequence,
/// so any terminal and the Windows console show it alike. It stays within `columns` - 1 cells, so the
/// cursor never wraps to a row that a carriage return cannot reach; a name that does not fit keeps
/// its end. Each call writes once.
class ProgressLine {
 public:
  ProgressLine(ByteSink& out, int columns) : out_(out), columns_(columns > 1 ? columns : 80) {}
  /// Erases the line: what comes after must not land behind it.
  ~ProgressLine() noexcept;

  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void show(std::size_t done, std::size_t all, std::string_view name);
  /// Blanks the line and leaves the cursor at its start; nothing when none is shown.
  void erase();
  bool shown() const { return shownCells_ != 0; }

 private:
  ByteSink& out_;
  int columns_;
  // Cells that the line on the terminal takes now.
  std::size_t shownCells_ = 0;
};

}  // namespace lumvane
