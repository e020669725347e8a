#include "output/text_listing_writer.h"

namespace lumvane {

void TextListingWriter::writeLoadAddress(std::string_view loadAddressLine) {
  if (!style_.exact) return;
  out_.append(loadAddressLine);
  out_.append(lineEnd_);
}

void TextListingWriter::writeLine(const ProgramLine& line) {
  if (style_.ordinary()) {
    out_.append(line.text);
  } else {
    out_.append(styled_.write(line, style_));
  }
  if (line.ended) out_.append(lineEnd_);
}

}  // namespace lumvane
