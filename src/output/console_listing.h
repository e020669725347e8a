/// Shows the listing on the screen in colour: line numbers blue, keywords red, quotes green.
#pragma once

#include <cstdint>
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

  /// When the screen takes every line's pieces, whose ends the walk then keeps.
  bool wantsTextEnds() const override;
  /// In the colour in force, followed by a line end.
  void writeLoadAddress(std::string_view loadAddressLine) override;
  /// The line in its colour runs, each byte's text a piece; it ends in colour 15, as every line begins.
  void writeLine(const ProgramLine& line) override;

 private:
  /// The line, and with `ended` colour 15 and its line end.
  void writeOne(const ScreenLine& line, bool ended);

  Screen& screen_;
  const ListingStyle style_;
  StyledLineText styled_;
  // Room for the ends of a line's texts, when the walk has not kept them.
  std::vector<std::uint32_t> textEnds_;
};

}  // namespace lumvane
