#include "decode/member_name.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvane {

TEST(MemberName, PetsciiShownAsPrintableText) {
  const struct {
    std::string petscii;
    const char* text;
  } cases[] = {
      // Unshifted letters are lower case, shifted ones (and their copies at 0x61) upper case.
      {"GAME", "game"},
      {"\xC7\xC1\xCD\xC5", "GAME"},
      {"\xCDIXED/\xC3\x61SE", "Mixed/CAse"},
      {" !09:;@[]", " !09:;@[]"},
      {"\x5C\x5E\x5F", "\\^_"},
      // Control and graphics codes have no printable form of their own.
      {std::string("A\x00\x0D\x12\x60\x7B\xA0\xC0\xDB\xFF", 10),
       "a{$00}{$0d}{$12}{$60}{$7b}{$a0}{$c0}{$db}{$ff}"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const MemberName name = MemberName::fromPetscii(c.petscii);
    EXPECT_EQ(name.petscii, c.petscii);
    EXPECT_EQ(name.text, c.text);
  }
}

}  // namespace lumvane
