#include "decode/member_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(MemberName, FileNameIsLowerCaseWithoutCharactersThatFileSystemsRefuse) {
  const struct {
    std::string petscii;
    const char* fileName;
  } cases[] = {
      {"\xC7\xC1\xCD\xC5 2", "game 2"},
      {"A/B\\C:D*E?F\"G<H>I", "a_b_c_d_e_f_g_h_i"},
      // PETSCII has no "|" or "~": those codes are graphics.
      {"A\x7C\x7E", "a{$7c}{$7e}"},
      {"\x05HI\x0D\x93\x9F", "_hi___"},
      {"\xFF\x5E", "{$ff}^"},
      // Nothing left, a device's name, or an end that Windows would drop.
      {"", "_"},
      {"CON", "_con"},
      {"\xCCPT1", "_lpt1"},
      {"GAME. .", "game___"},
      {"V1.0", "v1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(MemberName::fromPetscii(c.petscii).fileName, c.fileName);
  }
}

TEST(MemberName, SharedFileNamesTakeTheFirstFreeNumber) {
  std::vector<MemberName> names;
  for (const char* petscii : {"GAME", "\xC7\xC1\xCD\xC5", "GAME", "TOOL", "GAME:", "GAME*", "GAME_"}) {
    names.push_back(MemberName::fromPetscii(petscii));
  }
  makeFileNamesUnique(names);
  std::vector<std::string> fileNames;
  for (const MemberName& name : names) fileNames.push_back(name.fileName);
  EXPECT_EQ(fileNames,
            (std::vector<std::string>{"game", "game~2", "game~3", "tool", "game_", "game_~2", "game_~3"}));
  // The text stays the name as the container shows it.
  EXPECT_EQ(names[1].text, "GAME");
  EXPECT_EQ(names[2].text, "game");
}

TEST(MemberName, ManyEqualNamesAreNumberedInOrder) {
  std::vector<MemberName> names(3000, MemberName::fromPetscii("X"));
  makeFileNamesUnique(names);
  EXPECT_EQ(names[0].fileName, "x");
  EXPECT_EQ(names[1].fileName, "x~2");
  EXPECT_EQ(names[2999].fileName, "x~3000");
}

}  // namespace lumvane
