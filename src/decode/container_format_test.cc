/*
 * Pairs file names and first bytes with the format they must give, then opens images made by the
 * test builders and looks at the class of the reader that comes back. Last, it passes bytes of no
 * disk's size to openContainer and checks that the RunError thrown while the reader is being built
 * reaches the caller.
 */
#include "decode/container_format.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/disk_image.h"
#include "decode/pc64_file.h"
#include "decode/tape_archive.h"
#include "run_error.h"
#include "testing/container_builder.h"

namespace lumvane {

TEST(ContainerFormat, SignaturesWhateverTheNameAndDisksByTheirExtension) {
  // The length is given because the literal holds zeros: without it the string would end after two
  // bytes.
  const std::string pc64 = pc64FileOf("GAME", std::string("\x01\x10\x00\x00", 4));
  const std::string tape = tapeArchiveOf({});
  const std::string program("\x01\x10\x00\x00", 4);
  const struct {
    const char* name;
    // A row given as a plain literal ends at its first zero, so the tape signature written out
    // below is a head of 14 bytes.
    std::string head;
    ContainerFormat format;
  } cases[] = {
      {"game.p00", pc64, ContainerFormat::kPc64File},
      {"game.prg", pc64, ContainerFormat::kPc64File},
      {"GAME.P07", pc64, ContainerFormat::kPc64File},
      {"archive.bin", tape, ContainerFormat::kTapeArchive},
      {"archive.prg", "C64S tape file\0\0", ContainerFormat::kTapeArchive},
      {"archive.T64", program, ContainerFormat::kTapeArchive},
      {"disk.d64", program, ContainerFormat::kDiskImage},
      {"DISK.D71", program, ContainerFormat::kDiskImage},
      {"dir/disk.D81", "", ContainerFormat::kDiskImage},
      {"game.prg", program, ContainerFormat::kNone},
      {"game.p00", program, ContainerFormat::kNone},
      {"d64", program, ContainerFormat::kNone},
      {"disk.d64.prg", program, ContainerFormat::kNone},
      {"C64File", "C64File", ContainerFormat::kNone},
      {"notes.txt", "C64 notes", ContainerFormat::kNone},
      {"notes.txt", "A C64 tape", ContainerFormat::kNone},
  };
  // The name "d64" is shorter than the four bytes extensionOf compares, and "disk.d64.prg" ends in
  // ".prg", so neither is a disk image.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(containerFormatOf(c.name, c.head), c.format);
  }
}

TEST(ContainerFormat, OpensTheReaderOfEachFormat) {
  const std::string pc64 = pc64FileOf("GAME", std::string("\x01\x10\x00\x00", 4));
  // dynamic_cast gives null for a reader of another class, so a mixed-up case in the switch fails
  // here.
  EXPECT_NE(dynamic_cast<Pc64File*>(openContainer(ContainerFormat::kPc64File, pc64).get()), nullptr);
  const std::string tape = tapeArchiveOf({});
  EXPECT_NE(dynamic_cast<TapeArchive*>(openContainer(ContainerFormat::kTapeArchive, tape).get()), nullptr);
  const std::string disk = DiskBuilder(35).image();
  EXPECT_NE(dynamic_cast<DiskImage*>(openContainer(ContainerFormat::kDiskImage, disk).get()), nullptr);
  EXPECT_EQ(openContainer(ContainerFormat::kNone, disk), nullptr);
}

TEST(Container, DamageIsReportedAsABadRecordNumber) {
  try {
    openContainer(ContainerFormat::kDiskImage, "short");
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(),
                 "Bad record number: the disk image has 5 bytes, the size of no 1541, 1571 or 1581 disk");
    EXPECT_EQ(error.site(), FaultSite::kReadProgram);
  }
}

}  // namespace lumvane
