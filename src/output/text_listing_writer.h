/// Writes the plain text listing: one CR LF line per program line, no colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/output_buffer.h"
#include "tables/char_tables.h"
#include "truth.h"

class TextListingWriter {
 public:
  /// With `enabled` clear every operation does nothing and `file` may be null.
  TextListingWriter(Truth enabled, ByteSink* file, const CharTables& tables);

  void writeLineNumber(std::string_view lineNumberText) {
    if (out_) out_->append(lineNumberText);
  }
  void writeQuote() {
    if (out_) out_->append('"');
  }
  void writeEntry(std::uint8_t code, Truth inQuote) {
    if (out_) out_->appendPadded(textEntry(tables_, code, inQuote));
  }
  void endLine() {
    if (out_) out_->append("\r\n");
  }

  /// Writes out what is buffered; called before the file is closed.
  void flush();

 private:
  const CharTables& tables_;
  // Engaged only when the file is wanted.
  std::optional<OutputBuffer> out_;
};
