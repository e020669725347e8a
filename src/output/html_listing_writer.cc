#include "output/html_listing_writer.h"

#include <cstring>

#include "tables/char_tables.h"
#include "tables/hex_digits.h"
#include "version.h"

namespace lumvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kKeywordFont = "<FONT COLOR=red>";
constexpr std::string_view kCloseFont = "</FONT>";
constexpr std::string_view kOpenQuote = "<FONT COLOR=green>\"";
constexpr std::string_view kCloseQuote = "\"</FONT>";
constexpr std::string_view kLineNumberFont = "<FONT COLOR=blue> ";
constexpr std::size_t kSlotWidth = PageEntries::kSlotWidth;
// Bytes of a run written into one reservation of room.
constexpr std::size_t kBytesPerRoom = 256;

}  // namespace

std::string escapedText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const std::string_view entity = entityOf(c);
    if (entity.empty()) {
      out += c;
    } else {
      out += entity;
    }
  }
  return out;
}

std::string encodedImagePath(std::string_view path) {
  constexpr std::string_view kEncoded = " \"'<>=`&%#?";
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || kEncoded.find(c) != std::string_view::npos) {
      out += '%';
      out += upperHexDigit(byte >> 4);
      out += upperHexDigit(byte);
    } else {
      out += c;
    }
  }
  return out;
}

HtmlListingWriter::HtmlListingWriter(OutputBuffer& out, const PageSettings& settings)
    : out_(out),
      baseName_(escapedText(settings.baseName)),
      entries_(pageEntries().set(settings.graphics)),
      imagePath_(settings.graphics ? encodedImagePath(settings.imagePath) : std::string()) {}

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
  // Each byte writes at most a slot, the image path and two font tags; a quote, or the line end, at
  // most this.
  const std::size_t perByte = kSlotWidth + imagePath_.size() + kKeywordFont.size() + kCloseFont.size();
  constexpr std::size_t kTags = kCloseFont.size() + kOpenQuote.size() + kCloseFont.size() + kLineEnd.size();
  char* at = out_.reserve(kLineNumberFont.size() + LineNumberText::kRoom + kCloseFont.size() + kTags);
  // Room is made for a part of a run at a time, so that a long line of long entries needs no
  // buffer of its own size.
  const auto makeRoom = [this, &at](std::size_t size) {
    out_.commit(at);
    at = out_.reserve(size + kTags);
  };
  const auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  // Held in locals, which a store through `at` cannot change as far as the compiler knows.
  const PageEntries::Set& entries = entries_;
  const std::string_view path = imagePath_;
  const auto putEntry = [&at, &entries, path](std::size_t index) {
    // The whole slot is copied, a fixed size, rather than a call to copy a few bytes; only the
    // entry's own bytes count.
    const char* const slot = entries.slot[index].data();
    const std::size_t size = entries.size[index];
    std::memcpy(at, slot, kSlotWidth);
    if (path.empty() || !entries.image[index]) {
      at += size;
      return;
    }
    // The path goes between the tag's start and the bitmap's name.
    constexpr std::size_t kStart = PageEntries::kImageStart.size();
    at += kStart;
    std::memcpy(at, path.data(), path.size());
    at += path.size();
    std::memcpy(at, slot + kStart, kSlotWidth - kStart);
    at += size - kStart;
  };
  put(kLineNumberFont);
  std::memcpy(at, line.numberText.data(), LineNumberText::kRoom);
  at += line.numberText.size();
  put(kCloseFont);
  // Keywords next to each other share one red element; any other byte outside quotes closes it.
  bool keywordOpen = false;
  for (const LineRun& run : line) {
    std::string_view rest = run.bytes;
    switch (run.kind) {
      case LineRun::kOutside:
        while (!rest.empty()) {
          const std::string_view part = rest.substr(0, kBytesPerRoom);
          rest.remove_prefix(part.size());
          makeRoom(part.size() * perByte);
          for (const char byte : part) {
            const auto code = static_cast<std::uint8_t>(byte);
            const bool keyword = tables.isKeyword(code);
            if (keyword != keywordOpen) {
              if (keyword) {
                put(kKeywordFont);
              } else {
                put(kCloseFont);
              }
              keywordOpen = keyword;
            }
            putEntry(PageEntries::entryIndex(code, false));
          }
        }
        break;
      case LineRun::kOpeningQuote:
        makeRoom(0);
        if (keywordOpen) put(kCloseFont);
        keywordOpen = false;
        put(kOpenQuote);
        break;
      case LineRun::kInside:
        while (!rest.empty()) {
          const std::string_view part = rest.substr(0, kBytesPerRoom);
          rest.remove_prefix(part.size());
          makeRoom(part.size() * perByte);
          for (const char byte : part)
            putEntry(PageEntries::entryIndex(static_cast<std::uint8_t>(byte), true));
        }
        break;
      case LineRun::kClosingQuote:
        makeRoom(0);
        put(kCloseQuote);
        break;
    }
  }
  if (line.ended) {
    if (keywordOpen || line.endsInQuote()) put(kCloseFont);
    put(kLineEnd);
  }
  out_.commit(at);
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

}  // namespace lumvane
