#include "output/html_listing_writer.h"

#include <algorithm>
#include <cstring>

#include "tables/char_tables.h"
#include "version.h"

namespace lumvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kKeywordFont = "<FONT COLOR=red>";
constexpr std::string_view kCloseFont = "</FONT>";
constexpr std::string_view kOpenQuote = "<FONT COLOR=green>\"";
constexpr std::string_view kCloseQuote = "\"</FONT>";
constexpr std::string_view kNoAlt = "{SYM}";
constexpr std::string_view kLineNumberFont = "<FONT COLOR=blue> ";
// Entries are copied in chunks of this many bytes.
constexpr std::size_t kChunk = 16;
// Bytes of a run written into one reservation of room.
constexpr std::size_t kBytesPerRoom = 256;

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
  std::array<std::string, 2 * 256> entries;
  std::size_t longest = 0;
  for (const bool inQuote : {false, true}) {
    for (int code = 0; code < kCodeCount; ++code) {
      std::string& entry = entries[(inQuote ? 256 : 0) + code];
      const CharTables::GraphicsEntry rendering =
          tables.htmlEntry(static_cast<std::uint8_t>(code), settings.graphics, inQuote);
      if (rendering.image < 0) {
        appendEntryText(entry, rendering.text);
      } else {
        appendImageTag(entry, path, rendering.image, rendering.text);
      }
      longest = std::max(longest, entry.size());
    }
  }
  slotWidth_ = (longest + kChunk - 1) / kChunk * kChunk;
  slots_.assign(entries.size() * slotWidth_, ' ');
  for (std::size_t index = 0; index < entries.size(); ++index) {
    slots_.replace(index * slotWidth_, entries[index].size(), entries[index]);
    entrySize_[index] = static_cast<std::uint16_t>(entries[index].size());
  }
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
  // Each byte writes at most a slot and two font tags; a quote, or the line end, at most this.
  const std::size_t perByte = slotWidth_ + kKeywordFont.size() + kCloseFont.size();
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
  const std::size_t width = slotWidth_;
  const char* const slots = slots_.data();
  const std::uint16_t* const sizes = entrySize_.data();
  const auto putEntry = [&at, width, slots, sizes](std::size_t index) {
    // As many whole chunks of the slot as the entry needs, each a fixed-size copy, rather than a call
    // to copy a few bytes; nearly every entry fits the first.
    const char* const slot = slots + index * width;
    const std::size_t size = sizes[index];
    std::memcpy(at, slot, kChunk);
    for (std::size_t offset = kChunk; offset < size; offset += kChunk)
      std::memcpy(at + offset, slot + offset, kChunk);
    at += size;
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
            putEntry(code);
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
          for (const char byte : part) putEntry(256 + static_cast<std::uint8_t>(byte));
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
