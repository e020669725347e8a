/// Shows the listing on the screen in colour: line numbers blue, keywords red, quotes green.
#pragma once

#include <string_view>

#include "console/console.h"
#include "decode/listing.h"

namespace lumvane {

class ConsoleListing : public Listing {
 public:
  explicit ConsoleListing(Screen& screen) : screen_(screen) {}

  /// In the colour in force, followed by a line end.
  void writeLoadAddress(std::string_view loadAddressLine) override;
  /// The line in its colour runs, each byte's text a piece; it ends in colour 15, as every line begins.
  void writeLine(const ProgramLine& line) override;

 private:
  Screen& screen_;
};

}  // namespace lumvane
