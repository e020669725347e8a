/// Writes the plain text listing: one CR LF line per program line, no colours.
#pragma once

#include <array>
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
  /// A line body without its end byte, as writeQuote and writeEntry write it byte by byte.
  void writeBody(std::string_view body);

  void endLine() {
    if (out_) out_->append("\r\n");
  }

  /// Writes out what is buffered; called before the file is closed.
  void flush();

 private:
  const CharTables& tables_;
  // Each code's text outside quotes (the first 256) and inside them, the quote included.
  std::array<std::string_view, 2 * kCodeCount> entries_;
  // Engaged only when the file is wanted.
  std::optional<OutputBuffer> out_;
};
