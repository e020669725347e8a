/*
 * Builds, at compile time, the finished HTML for each code, with and without graphics and on both
 * sides of the quotes. Each entry is first made in an oversized buffer, a static assertion checks
 * that all fit their slots, and they are then copied into the table that pageEntries hands out.
 */
#include "tables/page_entries.h"

#include "tables/bitmap_file_name.h"
#include "tables/char_tables_data.h"

namespace lumvane {

namespace {

// This mnemonic names no particular character, so its image gets no ALT.
constexpr std::string_view kNoAlt = "{SYM}";

// Room for any entry while it is made, so that one that outgrows its slot is caught below rather than
// cut.
struct MadeEntry {
  std::array<char, 2 * PageEntries::kSlotWidth> chars{};
  std::size_t size = 0;

  constexpr void append(std::string_view text) {
    for (const char c : text) chars[size++] = c;
  }
  // Running past the buffer during constant evaluation stops the build.
  constexpr void append(char c) { chars[size++] = c; }
};

// The text with the markup characters escaped; or the image tag, with the mnemonic, blanks removed, as
// ALT when it names a character.
constexpr MadeEntry madeEntry(const CharTables& tables, std::uint8_t code, bool graphics, bool inQuote) {
  const CharTables::GraphicsEntry rendering = tables.htmlEntry(code, graphics, inQuote);
  MadeEntry made;
  if (rendering.image < 0) {
    for (const char c : rendering.text) {
      const std::string_view entity = entityOf(c);
      if (entity.empty()) {
        made.append(c);
      } else {
        made.append(entity);
      }
    }
    return made;
  }
  made.append(PageEntries::kImageStart);
  made.append(bitmapFileName(static_cast<unsigned>(rendering.image)));
  const std::string_view mnemonic = rendering.text;
  // Plain text such as "^" at 0x5E outside quotes gets an image without ALT.
  if (mnemonic.size() > 1 && mnemonic.front() == '{' && mnemonic != kNoAlt) {
    made.append(" ALT=");
    for (const char c : mnemonic) {
      // The ALT value is written without quotes, so a blank would end it: "{RVS ON}" becomes
      // ALT={RVSON}.
      if (c != ' ') made.append(c);
    }
  }
  made.append('>');
  return made;
}

constexpr CharTables kTables = compileCharTables();

constexpr bool entriesFit() {
  for (const bool graphics : {false, true}) {
    for (const bool inQuote : {false, true}) {
      for (unsigned code = 0; code < kCodeCount; ++code) {
        const MadeEntry made = madeEntry(kTables, static_cast<std::uint8_t>(code), graphics, inQuote);
        if (made.size > PageEntries::kSlotWidth) return false;
      }
    }
  }
  return true;
}
static_assert(entriesFit(), "every page entry fits its slot");

constexpr PageEntries compilePageEntries() {
  PageEntries entries;
  for (const bool graphics : {false, true}) {
    // The flag is the index: 0 for text, 1 for graphics.
    PageEntries::Set& set = entries.sets[graphics];
    for (const bool inQuote : {false, true}) {
      for (unsigned code = 0; code < kCodeCount; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const MadeEntry made = madeEntry(kTables, byte, graphics, inQuote);
        const std::size_t index = PageEntries::entryIndex(byte, inQuote);
        for (std::size_t i = 0; i < PageEntries::kSlotWidth; ++i) {
          // Blanks fill the rest, so a slot can be copied at full width and the size used to
          // advance.
          set.slot[index][i] = i < made.size ? made.chars[i] : ' ';
        }
        set.size[index] = static_cast<std::uint8_t>(made.size);
        // Records whether the slot holds a tag, which its text alone does not tell.
        set.image[index] = kTables.htmlEntry(byte, graphics, inQuote).image >= 0;
      }
    }
  }
  return entries;
}

constexpr PageEntries kEntries = compilePageEntries();

}  // namespace

const PageEntries& pageEntries() { return kEntries; }

}  // namespace lumvane
