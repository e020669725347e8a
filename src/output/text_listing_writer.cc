#include "output/text_listing_writer.h"

TextListingWriter::TextListingWriter(Truth enabled, ByteSink* file, const CharTables& tables)
    : tables_(tables) {
  if (enabled != 0 && file != nullptr) out_ = std::make_unique<OutputBuffer>(*file);
}

void TextListingWriter::flush() {
  if (out_) out_->flush();
}
