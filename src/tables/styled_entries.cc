#include "tables/styled_entries.h"

#include <array>
#include <cstddef>

#include "tables/char_tables.h"
#include "tables/char_tables_data.h"
#include "tables/unicode_glyphs.h"

namespace lumvane {

namespace {

constexpr std::size_t kSlot = 16;

struct Entry {
  std::array<char, kSlot> bytes{};
  std::uint8_t size = 0;
};

// Indexed by charset, Unicode, quote side, then code.
using Table = std::array<std::array<std::array<std::array<Entry, kCodeCount>, 2>, 2>, 2>;

constexpr Entry entryOf(std::string_view text) {
  Entry entry;
  for (std::size_t i = 0; i < text.size() && i < kSlot; ++i) entry.bytes[i] = text[i];
  entry.size = static_cast<std::uint8_t>(text.size());
  return entry;
}

constexpr char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The lower-case set's names for the four graphics characters it shows otherwise than the
// upper-case set, by the upper-case set's screen code; the codes that list as {SYM} stay so.
constexpr std::string_view lowerSetName(unsigned screenCode) {
  switch (screenCode) {
    case 0x5E:
      return "{CHECKER}";
    case 0x5F:
      return "{HATCH DOWN}";
    case 0x69:
      return "{HATCH UP}";
    case 0x7A:
      return "{TICK}";
    default:
      return std::string_view();
  }
}

// The screen code of the picture the machine shows for `code` on its side of the quotes, as the
// page's bitmap names it, or -1 for a control code, a reversed character or a blank.
constexpr int screenCodeOf(const CharTables& tables, std::uint8_t code, bool inQuote) {
  const int image = tables.htmlEntry(code, true, inQuote).image;
  switch (image) {
    case 0x2C:
      return 0x1C;
    case 0x2E:
      return 0x1E;
    case 0x2F:
      return 0x1F;
    default:
      return image >= 0x40 && image < 0x80 ? image : -1;
  }
}

constexpr Entry lowerSetEntry(const CharTables& tables, unsigned code, bool inQuote) {
  const auto byte = static_cast<std::uint8_t>(code);
  const std::string_view upper = tables.textEntry(byte, inQuote);
  if (code >= 0x41 && code <= 0x5A)
    return entryOf(std::string_view(&"abcdefghijklmnopqrstuvwxyz"[code - 0x41], 1));
  if ((code >= 0x61 && code <= 0x7A) || (inQuote && code >= 0xC1 && code <= 0xDA))
    return entryOf(std::string_view(&"ABCDEFGHIJKLMNOPQRSTUVWXYZ"[(code & 0x1F) - 1], 1));
  if (upper.empty()) return entryOf(upper);
  if (!inQuote && tables.isKeyword(byte) && upper.front() != '{') {
    Entry entry = entryOf(upper);
    for (std::size_t i = 0; i < entry.size; ++i) entry.bytes[i] = lowered(entry.bytes[i]);
    return entry;
  }
  const int screenCode = screenCodeOf(tables, byte, inQuote);
  if (upper.front() == '{' && upper != "{SYM}" && screenCode >= 0 &&
      !lowerSetName(static_cast<unsigned>(screenCode)).empty())
    return entryOf(lowerSetName(static_cast<unsigned>(screenCode)));
  return entryOf(upper);
}

constexpr Entry unicodeEntry(const CharTables& tables, const Entry& plain, unsigned code, bool inQuote,
                             Charset charset) {
  if (plain.size == 0 || plain.bytes[0] != '{') return plain;
  const int screenCode = screenCodeOf(tables, static_cast<std::uint8_t>(code), inQuote);
  if (screenCode < 0) return plain;
  // The lower-case set shows letters and its own four there; the project draws no pictures of them.
  if (charset == Charset::kLower && ((screenCode >= 0x41 && screenCode <= 0x5A) ||
                                     !lowerSetName(static_cast<unsigned>(screenCode)).empty()))
    return plain;
  const char32_t codePoint = unicodeCodePointOf(static_cast<unsigned>(screenCode));
  return codePoint == 0 ? plain : entryOf(utf8Bytes(codePoint).view());
}

constexpr Table buildTable() {
  constexpr CharTables tables = compileCharTables();
  Table table{};
  for (unsigned code = 0; code < kCodeCount; ++code) {
    for (const bool inQuote : {false, true}) {
      const Entry upper = entryOf(tables.textEntry(static_cast<std::uint8_t>(code), inQuote));
      const Entry lower = lowerSetEntry(tables, code, inQuote);
      table[0][0][inQuote][code] = upper;
      table[1][0][inQuote][code] = lower;
      table[0][1][inQuote][code] = unicodeEntry(tables, upper, code, inQuote, Charset::kUpper);
      table[1][1][inQuote][code] = unicodeEntry(tables, lower, code, inQuote, Charset::kLower);
    }
  }
  return table;
}

constexpr Table kTable = buildTable();

}  // namespace

std::string_view styledEntry(std::uint8_t code, bool inQuote, Charset charset, bool unicode) {
  const Entry& entry = kTable[charset == Charset::kLower][unicode][inQuote][code];
  return std::string_view(entry.bytes.data(), entry.size);
}

}  // namespace lumvane
