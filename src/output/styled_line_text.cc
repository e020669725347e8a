#include "output/styled_line_text.h"

#include "tables/char_tables.h"
#include "tables/hex_digits.h"
#include "tables/line_cruncher.h"

namespace lumvane {

namespace {

constexpr char kQuote = '"';
constexpr std::uint8_t kBlank = 0x20;
// More than the longest keyword, so that a keyword that would run on into the next bytes is seen.
constexpr std::size_t kLookAhead = 8;

}  // namespace

std::string byteEscape(std::uint8_t code) {
  return std::string{'{', '$', lowerHexDigit(code >> 4u), lowerHexDigit(code), '}'};
}

std::string_view StyledLineText::write(const ProgramLine& line, const ListingStyle& style) {
  text_.assign(line.numberText.view());
  ends_.clear();
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  if (style.exact) {
    writeExact(line);
    return text_;
  }
  for (const LineRun& run : line) {
    const bool inQuote = run.kind == LineRun::kInside;
    for (const char byte : run.bytes) {
      if (run.kind == LineRun::kOpeningQuote || run.kind == LineRun::kClosingQuote) {
        text_ += kQuote;
      } else {
        text_ += styledEntry(static_cast<std::uint8_t>(byte), inQuote, style.charset, style.unicode);
      }
      ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
  }
  return text_;
}

void StyledLineText::writeExact(const ProgramLine& line) {
  const CharTables& tables = charTables();
  const LineCruncher& cruncher = lineCruncher();
  bytes_.clear();
  inQuote_.clear();
  for (const LineRun& run : line) {
    for (const char byte : run.bytes) {
      bytes_ += byte;
      inQuote_.push_back(run.kind == LineRun::kInside || run.kind == LineRun::kClosingQuote);
    }
  }
  const std::size_t count = bytes_.size();
  auto ordinary = [&](std::size_t i) {
    const auto code = static_cast<std::uint8_t>(bytes_[i]);
    return code == kQuote ? std::string_view("\"", 1) : tables.textEntry(code, inQuote_[i]);
  };
  // Blanks at the end of a line are lost to editors and mail; {SYM} stands for many codes.
  escaped_.assign(count, false);
  std::size_t kept = count;
  while (kept != 0 && static_cast<std::uint8_t>(bytes_[kept - 1]) == kBlank) --kept;
  for (std::size_t i = 0; i < count; ++i) escaped_[i] = i >= kept || ordinary(i) == "{SYM}";

  // The cruncher reads each byte's text, with what follows it, in the state the bytes before leave;
  // where it would read something else the byte, or the byte that a keyword runs on into, is
  // escaped. Escaping a later byte only shortens what an earlier one could run on into, so what is
  // settled stays so.
  LineCruncher::State state;
  std::string look;
  for (std::size_t i = 0; i < count; ++i) {
    const auto code = static_cast<std::uint8_t>(bytes_[i]);
    while (!escaped_[i]) {
      const std::string_view own = ordinary(i);
      look.assign(own);
      for (std::size_t j = i + 1; j < count && look.size() < own.size() + kLookAhead; ++j) {
        if (escaped_[j]) {
          look += byteEscape(static_cast<std::uint8_t>(bytes_[j]));
        } else {
          look += ordinary(j);
        }
      }
      const LineCruncher::Item item = cruncher.read(look, state);
      if (item.ok() && item.code == code && item.count == 1 && item.width == own.size()) break;
      if (item.ok() && item.width > own.size()) {
        // A keyword that runs on: the byte whose text it ends in is escaped, which cuts it short.
        std::size_t k = i + 1;
        for (std::size_t end = own.size() + ordinary(k).size(); end < item.width; end += ordinary(k).size())
          ++k;
        escaped_[k] = true;
        continue;
      }
      escaped_[i] = true;
    }
    if (escaped_[i]) {
      text_ += byteEscape(code);
    } else {
      text_ += ordinary(i);
    }
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    state.take(code);
  }
}

}  // namespace lumvane
