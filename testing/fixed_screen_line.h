/// A line for a screen made from its pieces and their colours, as a listing would hand it over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace lumvane {

class FixedScreenLine : public ScreenLine {
 public:
  /// The pieces in order, each in its colour; a blank piece, which needs no colour, joins the run
  /// before it, and blanks at the start the first run, as the screen listing's do.
  explicit FixedScreenLine(const std::vector<std::pair<std::string, int>>& pieces) {
    bool visible = false;
    for (const auto& [piece, color] : pieces) {
      const bool blank = piece.find_first_not_of(' ') == std::string::npos;
      if (runs_.empty()) {
        runs_.push_back(ColorRun{0, color});
      } else if (!blank && !visible) {
        runs_.back().color = color;
      } else if (!blank && color != runs_.back().color) {
        runs_.push_back(ColorRun{runs_.back().end, color});
      }
      visible = visible || !blank;
      text_ += piece;
      runs_.back().end = static_cast<std::uint32_t>(text_.size());
      ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
  }

  std::string_view text() const override { return text_; }
  void piecesOf(LinePieces& into) const override {
    into.start(ends_.size());
    ColorRun* run = into.runRoom();
    for (const ColorRun& each : runs_) *run++ = each;
    std::uint32_t* end = into.pieceRoom();
    for (const std::uint32_t each : ends_) *end++ = each;
    into.finish(run, end);
  }

  /// The runs and pieces, as a screen is given them.
  LinePieces pieces() const {
    LinePieces pieces;
    piecesOf(pieces);
    return pieces;
  }

 private:
  std::string text_;
  std::vector<ColorRun> runs_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace lumvane
