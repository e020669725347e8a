/*
 * Checks the portable file names given to a container's members, and the lookup that turns a typed
 * name back into a member's index. Names come straight from PETSCII bytes or from disk and tape
 * images built in memory, which also takes them through the containers' own member lists.
 */
#include "run/member_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/disk_image.h"
#include "decode/tape_archive.h"
#include "testing/container_builder.h"

namespace lumvane {

// Trailing dots and blanks are replaced one for one, so the three after "GAME" give "game___",
// while the inner dot of "V1.0" stays. The check for an empty or device name comes last and puts
// "_" in front.
TEST(MemberFileNames, AreLowerCaseWithoutCharactersThatFileSystemsRefuse) {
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
    EXPECT_EQ(memberFileNames({MemberName::fromPetscii(c.petscii)}), std::vector<std::string>{c.fileName});
  }
}

// Numbering goes by the finished file name, not by the PETSCII: "GAME:", "GAME*" and "GAME_" all
// become "game_" and count from 2 on their own, apart from the "game" series.
TEST(MemberFileNames, SharedOnesTakeTheFirstFreeNumber) {
  std::vector<MemberName> names;
  for (const char* petscii : {"GAME", "\xC7\xC1\xCD\xC5", "GAME", "TOOL", "GAME:", "GAME*", "GAME_"}) {
    names.push_back(MemberName::fromPetscii(petscii));
  }
  const std::vector<std::string> fileNames = memberFileNames(names);
  EXPECT_EQ(fileNames,
            (std::vector<std::string>{"game", "game~2", "game~3", "tool", "game_", "game_~2", "game_~3"}));
  // The text stays the name as the container shows it.
  EXPECT_EQ(names[1].text, "GAME");
  EXPECT_EQ(names[2].text, "game");
}

TEST(MemberFileNames, ManyEqualOnesAreNumberedInOrder) {
  std::vector<MemberName> names(3000, MemberName::fromPetscii("X"));
  const std::vector<std::string> fileNames = memberFileNames(names);
  EXPECT_EQ(fileNames[0], "x");
  EXPECT_EQ(fileNames[1], "x~2");
  EXPECT_EQ(fileNames[2999], "x~3000");
}

TEST(MemberFileNames, SharedNamesOfADiskAndATapeAreNumbered) {
  DiskBuilder builder(35);
  for (int i = 0; i < 30; ++i) {
    // Indexes 9, 19 and 29 get the shared name. The four bytes are the load address $1001 and a
    // zero link, an empty program; the length is given because the literal holds zero bytes.
    builder.addFile(i % 10 == 9 ? "SAME" : "FILE" + std::to_string(i), std::string("\x01\x10\x00\x00", 4));
  }
  const std::string image = builder.image();
  const std::vector<std::string> diskNames = memberFileNames(DiskImage(image).members());
  EXPECT_EQ(diskNames[9], "same");
  EXPECT_EQ(diskNames[19], "same~2");
  EXPECT_EQ(diskNames[29], "same~3");

  const std::string tape =
      tapeArchiveOf({{"FIRST", 0x1001, "x"}, {"\xD3\x45\x43OND", 0x1201, "y"}, {"FIRST", 0x0401, "z"}}, 8);
  EXPECT_EQ(memberFileNames(TapeArchive(tape).members()),
            (std::vector<std::string>{"first", "second", "first~2"}));
}

TEST(MemberFileNames, AMemberIsFoundByItsTextThenItsFileNameThenInAnyCase) {
  DiskBuilder disk(35);
  const std::string program("\x01\x10\x00\x00", 4);
  for (const char* name : {"GAME", "\xC7\xC1\xCD\xC5", "GAME", "TOOL/X"}) disk.addFile(name, program);
  const std::string image = disk.image();
  const DiskImage container(image);
  const std::vector<std::string> fileNames = memberFileNames(container.members());
  // The file names are game, game~2, game~3 and tool_x.
  const struct {
    const char* name;
    // "GAME" gives 1 because the second member's exact text beats the first one's match in another
    // case; "GaMe" matches nothing exactly and falls to 0. The value 4, the number of members,
    // means that none was found.
    std::size_t index;
  } cases[] = {
      {"game", 0},   {"GAME", 1},   {"game~2", 1}, {"game~3", 2}, {"tool/x", 3},
      {"tool_x", 3}, {"Tool/X", 3}, {"GaMe", 0},   {"gam", 4},    {"", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findMember(container.members(), fileNames, c.name), c.index);
  }
}

}  // namespace lumvane
