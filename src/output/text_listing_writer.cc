#include "output/text_listing_writer.h"

namespace lumvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void TextListingWriter::writeLine(const ProgramLine& line) {
  out_.append(line.text);
  if (line.ended) out_.append(kLineEnd);
}

}  // namespace lumvane
