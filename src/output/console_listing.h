/// Shows the listing on the screen in colour: line numbers blue, keywords red, quotes green.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.h"
#include "decode/listing.h"
#include "output/listing_style.h"
#include "output/styled_line_text.h"

namespace lumvane {

class ConsoleListing : public Listing {
 public:
  /// The dialogue's listing; the command line may ask for another style.
  explicit ConsoleListing(Screen& screen, const ListingStyle& style = {}) : screen_(screen), style_(style) {}

  /// In the colour in force, followed by a line end.
  void writeLoadAddress(std::string_view loadAddressLine) override;
  /// One piece per byte, each in its colour; the line ends in colour 15, as every line begins.
  void writeLine(const ProgramLine& line) override;

 private:
  /// The line's text in pieces: the number blue, keywords red, quotes and what they hold green.
  void writePieces(const ProgramLine& line);
  /// The same for a line in a style other than the ordinary one.
  void writeStyled(const ProgramLine& line);

  Screen& screen_;
  const ListingStyle style_;
  StyledLineText styled_;
  // Where the pieces of a line end; kept from line to line, so that room is made once.
  std::vector<PieceEnd> ends_;
};

}  // namespace lumvane
