/// The listing as lines on a stream such as standard output: whole lines, LF ends, colours on request.
#pragma once

#include <string_view>

#include "console/console.h"
#include "io/byte_sink.h"
#include "io/output_buffer.h"

namespace lumvane {

/// A Screen without rows: nothing is broken at a width, and each line ends with LF alone. Coloured,
/// it sends one SGR sequence for each colour run of a line (blue, red and green as the console shows
/// them; bright white is the stream's own default colour) and none where the colour stays, and every
/// line ends in the default colour, so that a line cut out by grep or a pager stands alone.
class ListingStream final : public Screen {
 public:
  ListingStream(ByteSink& out, bool coloured) : out_(out), coloured_(coloured) {}

  void setColor(int pcColor) override { wantedColor_ = pcColor; }
  void write(std::string_view piece) override;
  void writeLine(const ScreenLine& line) override;
  void endLine() override;
  void flush() override { out_.flush(); }
  bool takesPieces() const override { return coloured_; }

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
  // A line's runs, worked out only when coloured; room made once.
  LinePieces pieces_;
};

}  // namespace lumvane
