#include "output/text_listing_writer.h"

#include <cstdint>
#include <cstring>

#include "tables/char_tables.h"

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

void TextListingWriter::walkOrdinary(ProgramFileReader& reader, StopQuestion& stop, OutputBuffer& out) {
  const CharTables& tables = charTables();
  // The load address, which the ordinary text leaves out.
  reader.readWord();
  // The question is asked after the end link too, as after every line record.
  do {
    if (reader.readWord() == 0) {
      stop.stopAfterLine();
      return;
    }
    const LineNumberText numberText(reader.readWord());
    const ProgramFileReader::LineBody body = reader.readLineBody();
    // Room for every entry at its longest, a whole slot copied at the last one, and the line end.
    char* at =
        out.reserve(LineNumberText::kRoom + body.bytes.size() * CharTables::kLongestTextEntry + kCrLf.size());
    std::memcpy(at, numberText.data(), LineNumberText::kRoom);
    at += numberText.size();
    // Quotes alternate, each one opening or closing, and are written as themselves. Unrolled: this is
    // the whole of a quiet batch's work on each byte.
    bool inQuote = false;
    const auto* slots = tables.text[0].data();
    const std::uint8_t* sizes = tables.textSize[0].data();
#pragma GCC unroll 4
    for (const char byte : body.bytes) {
      const auto code = static_cast<std::uint8_t>(byte);
      if (code == '"') {
        *at++ = '"';
        inQuote = !inQuote;
        slots = tables.text[inQuote].data();
        sizes = tables.textSize[inQuote].data();
        continue;
      }
      std::memcpy(at, slots[code].data(), CharTables::kLongestTextEntry);
      at += sizes[code];
    }
    if (body.ended) {
      std::memcpy(at, kCrLf.data(), kCrLf.size());
      at += kCrLf.size();
    }
    out.commit(at);
    // At the size limit the line stays unfinished: the read of its end byte fails.
    if (!body.ended) reader.readByte();
  } while (!stop.stopAfterLine());
}

}  // namespace lumvane
