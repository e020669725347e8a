#include "output/html_listing_writer.h"

#include "tables/char_tables.h"
#include "version.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kKeywordFont = "<FONT COLOR=red>";
constexpr std::string_view kCloseFont = "</FONT>";
constexpr std::string_view kOpenQuote = "<FONT COLOR=green>\"";
constexpr std::string_view kCloseQuote = "\"</FONT>";
constexpr std::string_view kNoAlt = "{SYM}";

// A listing entry as page text: only the three characters that markup gives a meaning to are
// escaped, as the entries hold no quote.
void appendEntryText(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

// "<IMG SRC=" path name ".bmp", with the mnemonic, blanks removed, as ALT when it names a character.
void appendImageTag(std::string& out, const std::string& path, int image, std::string_view mnemonic) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "<IMG SRC=";
  out += path;
  out += kHex[(image >> 4) & 0xF];
  out += kHex[image & 0xF];
  out += ".bmp";
  if (mnemonic.size() > 1 && mnemonic.front() == '{' && mnemonic != kNoAlt) {
    out += " ALT=";
    for (const char c : mnemonic) {
      if (c != ' ') out += c;
    }
  }
  out += '>';
}

}  // namespace

std::string escapedText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"') {
      out += "&quot;";
    } else {
      appendEntryText(out, std::string_view(&c, 1));
    }
  }
  return out;
}

std::string encodedImagePath(std::string_view path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  constexpr std::string_view kEncoded = " \"'<>=`&%#?";
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || kEncoded.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

HtmlListingWriter::HtmlListingWriter(OutputBuffer& out, const PageSettings& settings)
    : out_(out), baseName_(escapedText(settings.baseName)) {
  const CharTables& tables = charTables();
  const std::string path = encodedImagePath(settings.imagePath);
  std::size_t index = 0;
  for (const bool inQuote : {false, true}) {
    for (int code = 0; code < kCodeCount; ++code) {
      entryStart_[index++] = static_cast<std::uint32_t>(entryText_.size());
      const CharTables::GraphicsEntry rendering = tables.htmlEntry(static_cast<std::uint8_t>(code), settings.graphics, inQuote);
      if (rendering.image < 0) {
        appendEntryText(entryText_, rendering.text);
      } else {
        appendImageTag(entryText_, path, rendering.image, rendering.text);
      }
    }
  }
  entryStart_[index] = static_cast<std::uint32_t>(entryText_.size());
}

void HtmlListingWriter::writeHead() {
  out_.append("<HTML><HEAD><TITLE>");
  out_.append(baseName_);
  out_.append(".prg for the Vic 20</TITLE></HEAD>\r\n<BODY>\r\nProgram listing of <TT><B>");
  out_.append(baseName_);
  out_.append(".prg</B></TT> for the Vic 20\r\n<HR>\r\n<PRE>\r\n");
}

void HtmlListingWriter::writeLoadAddress(std::string_view loadAddressLine) {
  out_.append("&nbsp;");
  out_.append(loadAddressLine);
  out_.append("\r\n\r\n");
}

void HtmlListingWriter::writeLine(const ProgramLine& line) {
  const CharTables& tables = charTables();
  out_.append("<FONT COLOR=blue> ");
  out_.append(line.numberText);
  out_.append(kCloseFont);
  // Keywords next to each other share one red element; any other byte outside quotes closes it.
  bool keywordOpen = false;
  for (const LineRun& run : line) {
    switch (run.kind) {
      case LineRun::kOutside:
        for (const char byte : run.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          const bool keyword = tables.isKeyword(code);
          if (keyword != keywordOpen) {
            out_.append(keyword ? kKeywordFont : kCloseFont);
            keywordOpen = keyword;
          }
          out_.append(entry(false, code));
        }
        break;
      case LineRun::kOpeningQuote:
        if (keywordOpen) out_.append(kCloseFont);
        keywordOpen = false;
        out_.append(kOpenQuote);
        break;
      case LineRun::kInside:
        for (const char byte : run.bytes) out_.append(entry(true, static_cast<std::uint8_t>(byte)));
        break;
      case LineRun::kClosingQuote:
        out_.append(kCloseQuote);
        break;
    }
  }
  if (!line.ended) return;
  if (keywordOpen || line.endsInQuote()) out_.append(kCloseFont);
  out_.append(kLineEnd);
}

void HtmlListingWriter::writeFoot() {
  out_.append("</PRE>\r\n<HR>\r\nConverted to HTML using <TT><B>lumvane.exe v");
  out_.append(kVersionText);
  out_.append("</TT></B> by <A HREF=\"mailto:");
  out_.append(kCreditAddress);
  out_.append("\">");
  out_.append(kCreditName);
  out_.append("</A>\r\n</BODY></HTML>\r\n");
}
