#include "decode/text_walk.h"

#include <cstdint>
#include <cstring>

#include "decode/listing.h"
#include "tables/char_tables.h"

namespace lumvane {

void walkToText(ProgramFileReader& reader, StopQuestion& stop, OutputBuffer& out, std::string_view lineEnd) {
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
    char* at = out.reserve(LineNumberText::kRoom + body.bytes.size() * CharTables::kLongestTextEntry +
                           lineEnd.size());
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
      std::memcpy(at, lineEnd.data(), lineEnd.size());
      at += lineEnd.size();
    }
    out.commit(at);
    // At the size limit the line stays unfinished: the read of its end byte fails.
    if (!body.ended) reader.readByte();
  } while (!stop.stopAfterLine());
}

}  // namespace lumvane
