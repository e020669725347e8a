/// Writes the plain text listing: one CR LF line per program line, no colours.
#pragma once

#include <string_view>

#include "decode/listing.h"
#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "io/output_buffer.h"
#include "output/listing_style.h"
#include "output/styled_line_text.h"

namespace lumvane {

class TextListingWriter : public Listing {
 public:
  /// The text file's line end.
  static constexpr std::string_view kCrLf = "\r\n";

  /// The dialogue's listing; the command line may ask for another style and for LF line ends.
  /// `lineEnd` is CR LF or LF.
  explicit TextListingWriter(OutputBuffer& out, const ListingStyle& style = {},
                             std::string_view lineEnd = kCrLf);

  /// The text file has no head, its first line is the program's first; an exact one keeps the
  /// LOAD address line, from which the program is made again.
  void writeLoadAddress(std::string_view loadAddressLine) override;
  void writeLine(const ProgramLine& line) override;

  /// Walks the program that `reader` reads straight into `out`, writing what a walk to this listing
  /// in the ordinary style writes, and nothing else, asking `stop` and failing as such a walk does.
  /// A batch lists many programs to their text files and nothing else; this leaves out making each
  /// line's runs and text only to copy the text.
  static void walkOrdinary(ProgramFileReader& reader, StopQuestion& stop, OutputBuffer& out);

 private:
  OutputBuffer& out_;
  const ListingStyle style_;
  const bool ordinary_;
  const std::string_view lineEnd_;
  // The line end in a fixed two bytes, copied whole after each line, of which lineEnd_.size() count.
  char lineEndPair_[2] = {};
  StyledLineText styled_;
};

}  // namespace lumvane
