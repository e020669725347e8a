/*
 * Checks on files built by pc64FileOf that Pc64File finds one member, its name without padding and
 * the program after the header, and that a cut header throws.
 */
#include "decode/pc64_file.h"

#include <gtest/gtest.h>

#include <string>

#include "run_error.h"
#include "testing/container_builder.h"

namespace lumvane {

TEST(Pc64File, OneMemberNamedInTheHeaderWithTheBytesAfterIt) {
  const std::string program("\x01\x10\x0c\x10\x0a\x00\x99\x00\x00\x00", 10);
  const struct {
    std::string name;
    const char* text;
  } cases[] = {
      {"GAME", "game"},
      {"\xC7\xC1\xCD\xC5\xA0\xA0", "GAME"},
      {"SIXTEEN CHARS!!!", "sixteen chars!!!"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = pc64FileOf(c.name, program);
    ASSERT_TRUE(Pc64File::hasSignature(file));
    // The container keeps a view of `file`, so `file` has to live as long as it does.
    const Pc64File container(file);
    ASSERT_EQ(container.members().size(), 1u);
    EXPECT_EQ(container.members()[0].text, c.text);
    EXPECT_EQ(container.program(0), program);
  }
}

TEST(Pc64File, AHeaderCutShortIsDamaged) {
  const std::string file = pc64FileOf("GAME", "");
  // A whole header with nothing after it is accepted, and the program is empty.
  EXPECT_EQ(Pc64File(file).program(0), "");
  try {
    // One byte below kHeaderSize, the longest header that is refused.
    Pc64File container(std::string_view(file).substr(0, 25));
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Bad record number: the PC64 header ends after 25 of its 26 bytes");
  }
}

}  // namespace lumvane
