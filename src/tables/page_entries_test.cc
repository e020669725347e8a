/*
 * Checks the finished page entries in three ways: chosen codes against entries written out by
 * hand, all codes on both sides of the quotes and from both tables against a reference's answer,
 * and entityOf over the 256 byte values. The sweep also checks what a reader who copies whole
 * slots relies on, the blank padding and the image mark.
 */
#include "tables/page_entries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "testing/listing_reference.h"

namespace lumvane {

namespace {

// The side of the quotes picks the half of the table: code 0x12 inside quotes is read at 256 + 18
// = 274, outside at 18.
std::string_view entryOf(unsigned code, bool inQuote, bool graphics) {
  return pageEntries().set(graphics).entry(PageEntries::entryIndex(static_cast<std::uint8_t>(code), inQuote));
}

}  // namespace

TEST(PageEntries, EntriesThatThePageWritesAsTheyStand) {
  const struct {
    unsigned code;
    bool inQuote;
    bool graphics;
    std::string_view entry;
  } cases[] = {
      {0x26, false, false, "&amp;"},
      {0x3C, true, false, "&lt;"},
      {0x3E, false, true, "&gt;"},
      {0xB1, false, false, "&gt;"},
      {0xB3, false, true, "&lt;"},
      {0xB3, true, false, "{C=W}"},
      {0x22, false, false, ""},
      {0x22, true, true, ""},
      {0x00, false, true, " "},
      {0x93, true, false, "{CLR}"},
      {0x99, false, true, "PRINT"},
      {0x0A, false, true, "<IMG SRC=8a.bmp>"},
      {0x12, true, true, "<IMG SRC=92.bmp ALT={RVSON}>"},
      {0x5E, false, true, "<IMG SRC=2e.bmp>"},
      {0x5E, true, true, "<IMG SRC=2e.bmp ALT={UARROW}>"},
      {0xA8, true, true, "<IMG SRC=68.bmp ALT={C=POUND}>"},
      {0xFF, false, true, "<IMG SRC=5e.bmp ALT={PI}>"},
      {0xE1, true, true, "<IMG SRC=61.bmp>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(entryOf(c.code, c.inQuote, c.graphics), c.entry)
        << "code " << c.code << (c.inQuote ? " inside" : " outside") << (c.graphics ? ", graphics" : "");
  }
}

TEST(PageEntries, EveryEntryIsThePlainFormsBlankPaddedAndMarkedWhenAnImage) {
  for (const bool graphics : {false, true}) {
    const PageEntries::Set& set = pageEntries().set(graphics);
    for (const bool inQuote : {false, true}) {
      for (unsigned code = 0; code < kCodeCount; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code << (inQuote ? " inside" : " outside")
                                        << (graphics ? ", graphics" : ""));
        const auto byte = static_cast<std::uint8_t>(code);
        const std::size_t index = PageEntries::entryIndex(byte, inQuote);
        const std::string_view entry = set.entry(index);
        EXPECT_EQ(entry, referencePageEntry(byte, inQuote, graphics, ""));
        // This view runs past the entry to the end of its slot, so that the padding can be
        // compared too: after the 5 characters of "&amp;" there must be 27 blanks, not zero bytes.
        const std::string_view slot(set.slot[index].data(), PageEntries::kSlotWidth);
        EXPECT_EQ(slot.substr(entry.size()), std::string(PageEntries::kSlotWidth - entry.size(), ' '));
        // An entry shorter than the image start is compared whole and so counts as text. Escaped
        // text cannot pass for a tag, because its "<" is written as "&lt;".
        EXPECT_EQ(set.image[index],
                  entry.substr(0, PageEntries::kImageStart.size()) == PageEntries::kImageStart);
      }
    }
  }
}

TEST(PageEntries, OnlyTheFourMarkupCharactersHaveAReference) {
  // The counter is an int because it has to reach 256 to end the loop; as a byte it would wrap to
  // 0 first.
  for (int c = 0; c < 256; ++c) {
    const char character = static_cast<char>(c);
    const std::string_view expected = character == '&'   ? "&amp;"
                                      : character == '<' ? "&lt;"
                                      : character == '>' ? "&gt;"
                                      : character == '"' ? "&quot;"
                                                         : "";
    EXPECT_EQ(entityOf(character), expected) << "byte " << c;
  }
}

}  // namespace lumvane
