/// Writes the HTML listing page, and holds all of its markup: head, coloured listing, image tags, foot.
#pragma once

#include <string>
#include <string_view>

#include "decode/listing.h"
#include "io/output_buffer.h"
#include "tables/page_entries.h"

namespace lumvane {

/// What the page is made from besides the program: answers of the dialogue.
struct PageSettings {
  std::string_view baseName;
  /// Graphics characters as images rather than mnemonics.
  bool graphics = false;
  /// Put in front of every bitmap name; may be empty.
  std::string_view imagePath;
};

class HtmlListingWriter : public Listing {
 public:
  /// Built-in settings of the credit line at the foot of the page.
  static constexpr std::string_view kCreditAddress = "lumvane@users.noreply.example.org";
  static constexpr std::string_view kCreditName = "the lumvane project";

  HtmlListingWriter(OutputBuffer& out, const PageSettings& settings);

  void writeHead() override;
  void writeLoadAddress(std::string_view loadAddressLine) override;
  void writeLine(const ProgramLine& line) override;
  void writeFoot() override;

 private:
  OutputBuffer& out_;
  std::string baseName_;
  // The entries of the chosen tables, fixed when the program was compiled.
  const PageEntries::Set& entries_;
  // Encoded; put into each image entry as it is written. Empty without graphics.
  std::string imagePath_;
};

/// `text` with "&", "<", ">" and '"' as character references; every other byte as it is.
std::string escapedText(std::string_view text);
/// `path` with every byte that could end or change an attribute value or a URL percent-encoded.
std::string encodedImagePath(std::string_view path);

}  // namespace lumvane
