/// Shows the listing on the screen in colour: line numbers blue, keywords red, quotes green.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.h"
#include "decode/listing.h"

namespace lumvane {

class ConsoleListing : public Listing {
 public:
  explicit ConsoleListing(Screen& screen) : screen_(screen) {}

  /// In the colour in force, followed by a line end.
  void writeLoadAddress(std::string_view loadAddressLine) override;
  /// One piece per byte, each in its colour; the line ends in colour 15, as every line begins.
  void writeLine(const ProgramLine& line) override;

 private:
  /// The line's text in pieces: the number blue, keywords red, quotes and what they hold green.
  void writePieces(const ProgramLine& line);

  Screen& screen_;
  // Where the pieces of a line end; kept from line to line, so that room is made once.
  std::vector<PieceEnd> ends_;
};

}  // namespace lumvane
