/// The listing as lines on a stream such as standard output: whole lines, LF ends, colours on request.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "io/byte_sink.h"
#include "io/output_buffer.h"

namespace lumvane {

/// A Screen without rows: nothing is broken at a width, and each line ends with LF alone. Coloured,
/// it sends one SGR sequence where the colour changes (blue, red and green as the console shows them;
/// bright white is the stream's own default colour) and none where it stays, and every line ends in
/// the default colour, so that a line cut out by grep or a pager stands alone.
class StreamScreen final : public Screen {
 public:
  StreamScreen(ByteSink& out, bool coloured) : out_(out), coloured_(coloured) {}

  void setColor(int pcColor) override { wantedColor_ = pcColor; }
  void write(std::string_view piece) override;
  void writePieces(std::string_view text, const PieceEnd* ends, std::size_t count) override;
  void endLine() override;
  bool showsPieces() const override { return coloured_; }
  void flush() override { out_.flush(); }

  /// Ends the line begun, if one is: a listing cut short by a failure leaves its last line open.
  void finishLine() {
    if (!atLineStart_) endLine();
  }

 private:
  void applyColor(int pcColor);

  OutputBuffer out_;
  bool coloured_;
  bool atLineStart_ = true;
  int wantedColor_ = kPcBrightWhite;
  int shownColor_ = kPcBrightWhite;
};

}  // namespace lumvane
