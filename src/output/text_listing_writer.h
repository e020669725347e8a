/// Writes the plain text listing: one CR LF line per program line, no colours.
#pragma once

#include <string_view>

#include "decode/listing.h"
#include "io/output_buffer.h"

namespace lumvane {

class TextListingWriter : public Listing {
 public:
  explicit TextListingWriter(OutputBuffer& out) : out_(out) {}

  /// The text file has no head: its first line is the program's first.
  void writeLoadAddress(std::string_view) override {}
  void writeLine(const ProgramLine& line) override;

 private:
  OutputBuffer& out_;
};

}  // namespace lumvane
