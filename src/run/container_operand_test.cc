/*
 * Puts small disk images and a tape archive into a MemoryFileSystem and makes ContainerOperand in
 * both ways: from an image whose format is given, and through ofMember from an IMAGE:NAME operand.
 * The tests check the names shown, the stems of the listing files, the member found and the error
 * for a damaged image.
 */
#include "run/container_operand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_error.h"
#include "testing/container_builder.h"
#include "testing/memory_file_system.h"

namespace lumvane {

namespace {

// The length is given because the bytes end in zeros: without it the string would stop at the
// first one and hold 2 bytes instead of 4.
const std::string kProgram("\x01\x10\x00\x00", 4);
// Differs from each member value in the table, including 2, the size() that means a container was
// found but no such member.
constexpr std::size_t kNoContainer = 99;

// The two names are shown as "game" and "GAME". Their file names would clash where letter case is
// ignored, so the second becomes "game~2".
std::string twoGames() {
  DiskBuilder disk(35);
  disk.addFile("GAME", kProgram);
  disk.addFile("\xC7\xC1\xCD\xC5", "\x01\x12");
  return disk.image();
}

}  // namespace

TEST(ContainerOperand, MembersAreShownAfterTheImageAndListedBesideItOrInTheOutputFolder) {
  MemoryFileSystem files;
  files.files["dir/disk.d64"] = twoGames();
  const struct {
    const char* outputDir;
    const char* stems[2];
  } cases[] = {
      {"", {"dir/game", "dir/game~2"}},
      {"out", {"out/game", "out/game~2"}},
      {"out/", {"out/game", "out/game~2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputDir);
    const ContainerOperand disk(files, "dir/disk.d64", ContainerFormat::kDiskImage, c.outputDir);
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk.shownName(0), "dir/disk.d64:game");
    EXPECT_EQ(disk.shownName(1), "dir/disk.d64:GAME");
    EXPECT_EQ(disk.listingStem(0), c.stems[0]);
    EXPECT_EQ(disk.listingStem(1), c.stems[1]);
    EXPECT_EQ(disk.program(0), kProgram);
    EXPECT_EQ(disk.program(1), "\x01\x12");
  }
  EXPECT_EQ(ContainerOperand(files, "dir/disk.d64", ContainerFormat::kDiskImage, "").listingStem(0),
            "dir/game");
  // The whole image is read, however large a program file may be.
  EXPECT_EQ(files.readLimits.back(), kContainerByteLimit);
}

TEST(ContainerOperand, AMemberOperandIsTheContainerBeforeAColonAndTheNameAfterIt) {
  MemoryFileSystem files;
  files.files["disk.d64"] = twoGames();
  files.files["a:b/disk.d64"] = twoGames();
  files.files["tape.bin"] = tapeArchiveOf({{"FIRST", 0x1001, "1"}, {"SEC:OND", 0x1001, "2"}});
  files.files["notes.txt"] = "C64 notes";
  // "a:b/disk.d64:GAME" first tries the image "a", which cannot be read, and goes on to the next
  // colon. "tape.bin:sec:ond" stops at its first colon, as that already gives a container, and
  // leaves "sec:ond" as the name. "notes.txt" can be read but is no container.
  const struct {
    const char* operand;
    std::size_t member;  // kNoContainer when the operand names none
    const char* shown;
  } cases[] = {
      {"disk.d64:game", 0, "disk.d64:game"},
      {"disk.d64:GAME", 1, "disk.d64:GAME"},
      {"disk.d64:game~2", 1, "disk.d64:GAME"},
      {"disk.d64:Game", 0, "disk.d64:game"},
      {"a:b/disk.d64:GAME", 1, "a:b/disk.d64:GAME"},
      {"tape.bin:sec:ond", 1, "tape.bin:sec:ond"},
      {"disk.d64:other", 2, ""},
      {"disk.d64:", 2, ""},
      {"notes.txt:x", kNoContainer, ""},
      {"nothing.d64:game", kNoContainer, ""},
      {"disk.d64", kNoContainer, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operand);
    const std::optional<ContainerOperand> container = ContainerOperand::ofMember(files, c.operand, "");
    if (c.member == kNoContainer) {
      EXPECT_FALSE(container.has_value());
      continue;
    }
    ASSERT_TRUE(container.has_value());
    EXPECT_EQ(container->namedMember(), c.member);
    // For an unknown name the index equals size(), and shownName() would throw from at().
    if (c.member < container->size()) {
      EXPECT_EQ(container->shownName(c.member), c.shown);
    }
  }
}

TEST(ContainerOperand, ADamagedContainerEndsInItsError) {
  MemoryFileSystem files;
  files.files["disk.d64"] = "too short";
  for (const bool asMember : {false, true}) {
    try {
      if (asMember) {
        // The .d64 name already settles the format, and ofMember opens the container outside its
        // try block. The error thus reaches the caller instead of moving the search on to another
        // colon.
        ContainerOperand::ofMember(files, "disk.d64:game", "");
      } else {
        ContainerOperand(files, "disk.d64", ContainerFormat::kDiskImage, "");
      }
      ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(),
                   "Bad record number: the disk image has 9 bytes, the size of no 1541, 1571 or 1581 disk");
    }
  }
}

}  // namespace lumvane
