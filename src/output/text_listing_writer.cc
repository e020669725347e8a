#include "output/text_listing_writer.h"

// Table entries are copied at the buffer's fixed width, which must not read past the table data.
static_assert(CharTables::kEntryPadding >= OutputBuffer::kPaddedWidth);

TextListingWriter::TextListingWriter(Truth enabled, ByteSink* file, const CharTables& tables)
    : tables_(tables) {
  if (enabled != 0 && file != nullptr) out_.emplace(*file);
}

void TextListingWriter::flush() {
  if (out_) out_->flush();
}
