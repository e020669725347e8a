#include "output/html_listing_writer.h"

namespace {

constexpr std::string_view kImagePrefix = "<IMG SRC=";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string pageEntry(std::string_view entry, std::string_view imagePath) {
  if (entry == "&") return "&amp;";
  if (entry == "<") return "&lt;";
  if (entry == ">") return "&gt;";
  if (!imagePath.empty() && entry.compare(0, kImagePrefix.size(), kImagePrefix) == 0) {
    std::string withPath(kImagePrefix);
    withPath += imagePath;
    withPath.append(entry, kImagePrefix.size(), std::string::npos);
    return withPath;
  }
  return std::string(entry);
}

HtmlListingWriter::HtmlListingWriter(const RunOptions& options, ByteSink* file, const CharTables& tables)
    : tables_(tables) {
  if (options.writeHtml == 0 || file == nullptr) return;
  out_.emplace(*file);
  // Offsets first: the text may move while it grows, the views are made once it is complete.
  std::array<std::size_t, kCodeCount> outsideStart{};
  std::array<std::size_t, kCodeCount> insideStart{};
  for (int code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    outsideStart[code] = pageText_.size();
    pageText_ += pageEntry(htmlEntry(tables, byte, options.htmlGraphics, kFalse), options.imagePath);
    insideStart[code] = pageText_.size();
    pageText_ += pageEntry(htmlEntry(tables, byte, options.htmlGraphics, kTrue), options.imagePath);
  }
  const std::size_t used = pageText_.size();
  pageText_.append(OutputBuffer::kPaddedWidth, '\0');
  for (int code = 0; code < kCodeCount; ++code) {
    const std::size_t outsideEnd = insideStart[code];
    const std::size_t insideEnd = code + 1 < kCodeCount ? outsideStart[code + 1] : used;
    outside_[code] = std::string_view(pageText_).substr(outsideStart[code], outsideEnd - outsideStart[code]);
    inside_[code] = std::string_view(pageText_).substr(insideStart[code], insideEnd - insideStart[code]);
  }
}

void HtmlListingWriter::writeHead(std::string_view baseName) {
  if (!out_) return;
  out_->append("<HTML><HEAD><TITLE>");
  out_->append(baseName);
  out_->append(".prg for the Vic 20</TITLE></HEAD>\r\n<BODY>\r\nProgram listing of <TT><B>");
  out_->append(baseName);
  out_->append(".prg</B></TT> for the Vic 20\r\n<HR>\r\n<PRE>\r\n");
}

void HtmlListingWriter::writeLoadAddress(std::string_view loadAddressLine) {
  if (!out_) return;
  out_->append("&nbsp;");
  out_->append(loadAddressLine);
  out_->append("\r\n\r\n");
}

void HtmlListingWriter::writeLineNumber(std::string_view lineNumberText) {
  if (!out_) return;
  out_->append("<FONT COLOR=blue> ");
  out_->append(lineNumberText);
  out_->append(kCloseFont);
}

void HtmlListingWriter::endLine(const LineState& lineState) {
  if (!out_) return;
  if (lineState.keywordFontOpen != 0 || lineState.inQuote != 0) out_->append(kCloseFont);
  out_->append(kLineEnd);
}

void HtmlListingWriter::writeFoot() {
  if (!out_) return;
  out_->append("</PRE>\r\n<HR>\r\nConverted to HTML using <TT><B>lumvane.exe v");
  out_->append(kVersionText);
  out_->append("</TT></B> by <A HREF=\"mailto:");
  out_->append(kCreditAddress);
  out_->append("\">");
  out_->append(kCreditName);
  out_->append("</A>\r\n</BODY></HTML>\r\n");
}

void HtmlListingWriter::flush() {
  if (out_) out_->flush();
}
