/// Walks a tokenised program's line records and feeds every byte to the console and both listings.
#pragma once

#include <string>
#include <string_view>

#include "decode/console_listing.h"
#include "decode/line_state.h"
#include "decode/program_file_reader.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "tables/char_tables.h"
#include "truth.h"

/// "LOAD address $" and the address as four upper-case hexadecimal digits.
std::string loadAddressLineOf(unsigned loadAddress);
/// The line number (0 to 65535) in decimal and one blank.
std::string lineNumberTextOf(unsigned lineNumber);

class ProgramWalker {
 public:
  ProgramWalker(ProgramFileReader& reader, Console& console, const CharTables& tables,
                TextListingWriter& text, HtmlListingWriter& html, std::string_view baseName)
      : reader_(reader), listing_(console, tables), text_(text), html_(html), baseName_(baseName) {}

  /// The whole walk, from the page head to the page foot; ends at the end link or on Esc.
  void walkProgram();

 private:
  void walkLine();

  ProgramFileReader& reader_;
  ConsoleListing listing_;
  TextListingWriter& text_;
  HtmlListingWriter& html_;
  std::string_view baseName_;

  LineState lineState_;
  Truth listingDone_ = kFalse;
};
