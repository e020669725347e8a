#include "output/html_listing_writer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kImagePrefix = "<IMG SRC=";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::uint8_t kQuoteCode = 34;

// Text written into room made for it beforehand, so that it never moves while it grows.
struct TextInRoom {
  void append(std::string_view text) {
    if (text.size() <= OutputBuffer::kShortPiece) {
      OutputBuffer::copyShort(at, text.data(), text.size());
    } else {
      std::memcpy(at, text.data(), text.size());
    }
    at += text.size();
  }
  char* at;
};

// An escape is this much longer than its character.
constexpr std::size_t kEscapeGrowth = 4;

template <typename Out>
void appendPageEntry(Out& out, std::string_view entry, std::string_view imagePath) {
  if (entry == "&") {
    out.append("&amp;");
  } else if (entry == "<") {
    out.append("&lt;");
  } else if (entry == ">") {
    out.append("&gt;");
  } else if (!imagePath.empty() && entry.compare(0, kImagePrefix.size(), kImagePrefix) == 0) {
    out.append(kImagePrefix);
    out.append(imagePath);
    out.append(entry.substr(kImagePrefix.size()));
  } else {
    out.append(entry);
  }
}

}  // namespace

std::string pageEntry(std::string_view entry, std::string_view imagePath) {
  std::string text;
  appendPageEntry(text, entry, imagePath);
  return text;
}

HtmlListingWriter::HtmlListingWriter(const RunOptions& options, ByteSink* file, const CharTables& tables)
    : tables_(tables) {
  if (options.writeHtml == 0 || file == nullptr) return;
  out_.emplace(*file);
  page_.reset(new PageTables);
  PageTables& page = *page_;
  // Room for every entry as the page holds it: no entry grows by more than an escape does or by
  // more than the image path.
  const std::size_t growth = std::max(kEscapeGrowth, options.imagePath.size());
  std::size_t room = OutputBuffer::kPaddedWidth;
  for (int code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    room += htmlEntry(tables, byte, options.htmlGraphics, kFalse).size() + growth;
    room += htmlEntry(tables, byte, options.htmlGraphics, kTrue).size() + growth;
  }
  page.entryText.reset(new char[room]);
  TextInRoom text{page.entryText.get()};
  for (int code = 0; code < kCodeCount; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const char* start = text.at;
    appendPageEntry(text, htmlEntry(tables, byte, options.htmlGraphics, kFalse), options.imagePath);
    page.outside[code] = Step{start, static_cast<std::uint32_t>(text.at - start)};
    start = text.at;
    appendPageEntry(text, htmlEntry(tables, byte, options.htmlGraphics, kTrue), options.imagePath);
    page.inside[code] = Step{start, static_cast<std::uint32_t>(text.at - start)};
  }
  std::memset(text.at, 0, OutputBuffer::kPaddedWidth);
  makeSteps();
}

void HtmlListingWriter::makeSteps() {
  PageTables& page = *page_;
  // A step is a font tag at most, then a quote with its tag or an entry.
  std::size_t longestEntry = 0;
  for (int code = 0; code < kCodeCount; ++code) {
    longestEntry = std::max<std::size_t>({longestEntry, page.outside[code].size, page.inside[code].size});
  }
  const std::size_t longestTag = std::max(kKeywordFont.size(), kCloseFont.size());
  const std::size_t longestPossible = longestTag + std::max({longestEntry, kOpenQuote.size(), kCloseQuote.size()});
  page.stepText.reset(new char[page.steps.size() * longestPossible + kStepWidth]);
  TextInRoom text{page.stepText.get()};
  for (std::uint8_t state = kPlain; state < kFontStates; ++state) {
    for (int code = 0; code < kCodeCount; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      LineState line;
      line.inQuote = state == kQuote ? kTrue : kFalse;
      line.keywordFontOpen = state == kKeyword ? kTrue : kFalse;
      // The byte as the byte operations write it: the font rule, then the quote or the entry.
      char* const start = text.at;
      fontRule(text, byte, line);
      if (byte == kQuoteCode) {
        quoteRule(text, line);
        line.inQuote = toggled(line.inQuote);
      } else {
        text.append(entryOf(byte, line));
      }
      Step& step = page.steps[state * kCodeCount + code];
      step.text = start;
      step.size = static_cast<std::uint32_t>(text.at - start);
      const FontState next = line.inQuote != 0 ? kQuote : line.keywordFontOpen != 0 ? kKeyword : kPlain;
      // Outside quotes the keyword state makes no difference to the state that a byte leaves, so
      // the plain state's is kept for both.
      if (state != kKeyword) {
        page.stepsAfter[(state == kQuote ? kCodeCount : 0) + code] = page.steps.data() + next * kCodeCount;
      }
      page.longestStep = std::max<std::size_t>(page.longestStep, step.size);
    }
  }
  std::memset(text.at, 0, kStepWidth);
  // Room is reserved for a chunk of bytes at a time, each writing at most the longest step.
  page.chunkBytes = std::max<std::size_t>(1, OutputBuffer::kDefaultCapacity / 2 / (page.longestStep + kStepWidth));
}

void HtmlListingWriter::writeBody(std::string_view body, LineState& lineState) {
  if (!out_) return;
  // Held in locals: a store into the buffer could change anything reached through a pointer.
  const PageTables& page = *page_;
  const Step* const* const stepsAfter = page.stepsAfter.data();
  const Step* const keyword = page.steps.data() + kKeyword * kCodeCount;
  // The steps of the state before the next byte, and the half of stepsAfter for it.
  const Step* steps = lineState.inQuote != 0        ? page.steps.data() + kQuote * kCodeCount
                      : lineState.keywordFontOpen != 0 ? keyword
                                                       : page.steps.data() + kPlain * kCodeCount;
  std::size_t side = lineState.inQuote != 0 ? kCodeCount : 0;
  const char* from = body.data();
  const char* const end = from + body.size();
  while (from != end) {
    const std::size_t chunk = std::min(static_cast<std::size_t>(end - from), page.chunkBytes);
    char* at = out_->reserve(chunk * page.longestStep + kStepWidth);
    // Unrolled: the loop's own count and jump are a good part of the little work per byte.
#pragma GCC unroll 4
    for (const char* const stop = from + chunk; from != stop; ++from) {
      const auto code = static_cast<std::uint8_t>(*from);
      const Step& step = steps[code];
      // Most steps fit the narrower copy: an entry, with a tag at most.
      if (step.size <= kStepWidth / 2) {
        std::memcpy(at, step.text, kStepWidth / 2);
      } else if (step.size <= kStepWidth) {
        std::memcpy(at, step.text, kStepWidth);
      } else {
        std::memcpy(at, step.text, step.size);
      }
      at += step.size;
      steps = stepsAfter[side + code];
      side ^= code == kQuoteCode ? kCodeCount : 0;
    }
    out_->commit(at);
  }
  lineState.keywordFontOpen = steps == keyword ? kTrue : kFalse;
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
