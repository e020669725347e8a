#include "output/text_listing_writer.h"

#include "output/line_text.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void TextListingWriter::writeLine(const ProgramLine& line) {
  char* at = out_.reserve(lineTextRoom(line) + kLineEnd.size());
  at = writeLineText(line, at, [](const char*, int) {});
  if (line.ended) {
    for (const char c : kLineEnd) *at++ = c;
  }
  out_.commit(at);
}
