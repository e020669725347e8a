#include "output/text_listing_writer.h"

#include <cstring>

namespace lumvane {

TextListingWriter::TextListingWriter(OutputBuffer& out, const ListingStyle& style, std::string_view lineEnd)
    : out_(out), style_(style), ordinary_(style.ordinary()), lineEnd_(lineEnd.substr(0, 2)) {
  std::memcpy(lineEndPair_, lineEnd_.data(), lineEnd_.size());
}

void TextListingWriter::writeLoadAddress(std::string_view loadAddressLine) {
  if (!style_.exact) return;
  out_.append(loadAddressLine);
  out_.append(lineEnd_);
}

void TextListingWriter::writeLine(const ProgramLine& line) {
  const std::string_view text = ordinary_ ? line.text : styled_.write(line, style_);
  if (!line.ended) {
    out_.append(text);
    return;
  }
  // The text and its line end put in the buffer together: most lines are short, and a second append
  // of two bytes would cost a call of its own.
  char* const at = out_.reserve(text.size() + sizeof lineEndPair_);
  std::memcpy(at, text.data(), text.size());
  std::memcpy(at + text.size(), lineEndPair_, sizeof lineEndPair_);
  out_.commit(at + text.size() + lineEnd_.size());
}

}  // namespace lumvane
