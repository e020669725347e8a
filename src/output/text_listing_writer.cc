#include "output/text_listing_writer.h"

#include <cstdint>

#include "tables/char_tables.h"

void TextListingWriter::writeLine(const ProgramLine& line) {
  const CharTables& tables = charTables();
  out_.append(line.numberText);
  for (const LineRun& run : line) {
    if (run.kind == LineRun::kOpeningQuote || run.kind == LineRun::kClosingQuote) {
      out_.append('"');
      continue;
    }
    const bool inside = run.kind == LineRun::kInside;
    for (const char byte : run.bytes) out_.append(tables.textEntry(static_cast<std::uint8_t>(byte), inside));
  }
  if (line.ended) out_.append("\r\n");
}
