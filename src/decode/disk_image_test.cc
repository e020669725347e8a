/*
 * Builds disk images with DiskBuilder, reads them back through DiskImage and compares names, bytes
 * and error messages. The sound images vary in tracks, error bytes, file lengths and entry types;
 * the damaged ones have link bytes, a start track or the size changed. Sectors are changed before
 * image() is called, and DiskImage only views the string it returns, which must live as long as
 * the disk.
 */
#include "decode/disk_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run_error.h"
#include "testing/container_builder.h"

namespace lumvane {

namespace {

// Bytes that tell every position apart, so that a sector read from the wrong place shows.
std::string programOf(std::size_t size, unsigned seed) {
  std::string bytes;
  // Alone, i * 7 would repeat every 256 bytes; i / 251 shifts it. With seed 1, byte 0 is 1 and
  // byte 254, the first of a file's second sector, is 244.
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
  return bytes;
}

std::vector<std::string> textsOf(const DiskImage& disk) {
  std::vector<std::string> texts;
  for (const MemberName& name : disk.members()) texts.push_back(name.text);
  return texts;
}

// The message that reading the disk, then each of its programs, ends in.
std::string badRecordOf(const std::string& image) {
  try {
    const DiskImage disk(image);
    // Damage to the directory throws in the constructor, damage to a file's chain only when that
    // program is read, so both stand inside the try.
    for (std::size_t i = 0; i < disk.members().size(); ++i) disk.program(i);
  } catch (const RunError& error) {
    EXPECT_EQ(error.site(), FaultSite::kReadProgram);
    return error.what();
  }
  return "no error";
}

}  // namespace

TEST(DiskImage, ProgramsOfEveryDriveInDirectoryOrderWithAndWithoutErrorBytes) {
  for (const unsigned tracks : {35u, 40u, 42u, 70u, 80u}) {
    for (const bool errorBytes : {false, true}) {
      SCOPED_TRACE(std::to_string(tracks) + (errorBytes ? " tracks with error bytes" : " tracks"));
      DiskBuilder builder(tracks);
      const std::string small = programOf(10, 1);
      // A sector holds 254 bytes after its two link bytes, so this fills one exactly; the next
      // program takes four sectors, with 100 bytes in the last.
      const std::string exact = programOf(254, 2);
      const std::string longer = programOf(254 * 3 + 100, 3);
      const std::string last = programOf(254 + 200, 4);
      builder.addFile("SMALL", small);
      builder.addFile("NOTES", "seq", 0x81);
      // The low three bits of the type decide: 0x81 gives 1 and is passed over, while 0x02 and
      // 0xC2 below both give 2, a program.
      builder.addFile("EXACT", exact);
      builder.addFile("GONE", "scratched", 0x00);
      builder.addFile("\xCC\x4f\x4eGER", longer, 0x02);  // a file left open: "*PRG"
      // The disk's last two sectors, where a wrong count of sectors on any track would show.
      builder.placeNextFileAt({tracks, builder.sectorsOn(tracks) - 2});
      builder.addFile("LAST", last, 0xC2);  // closed and locked
      const std::string image = builder.image(errorBytes);

      const DiskImage disk(image);
      EXPECT_EQ(disk.tracks(), tracks);
      EXPECT_EQ(textsOf(disk), (std::vector<std::string>{"small", "exact", "Longer", "last"}));
      EXPECT_EQ(disk.program(0), small);
      EXPECT_EQ(disk.program(1), exact);
      EXPECT_EQ(disk.program(2), longer);
      EXPECT_EQ(disk.program(3), last);
    }
  }
}

TEST(DiskImage, ADirectoryOfManySectorsKeepsItsOrder) {
  DiskBuilder builder(35);
  std::vector<std::string> expected;
  // Eight entries go in a directory sector, so 30 files need four. Files 9, 19 and 29 share a
  // name, yet each stays a member of its own, read by its index.
  for (int i = 0; i < 30; ++i) {
    const std::string name = i % 10 == 9 ? "SAME" : "FILE" + std::to_string(i);
    builder.addFile(name, programOf(3, i));
    expected.push_back(i % 10 == 9 ? "same" : "file" + std::to_string(i));
  }
  const std::string image = builder.image();
  const DiskImage disk(image);
  EXPECT_EQ(textsOf(disk), expected);
  EXPECT_EQ(disk.program(29), programOf(3, 29));
}

TEST(DiskImage, TheLastSectorHoldsAsManyBytesAsItsOffsetSays) {
  DiskBuilder builder(35);
  const DiskBuilder::Place first = builder.addFile("EMPTY", "x");
  builder.sector(first)[1] = 1;  // the offset of the last byte before the data: none
  const DiskBuilder::Place second = builder.addFile("FULL", programOf(254, 5));
  // Without the comparison with kDataOffset in program(), 0 - 2 + 1 would wrap to the largest
  // size_t and substr would take all 254 bytes.
  builder.sector(second)[1] = 0;  // an offset before the data counts as none as well
  const std::string image = builder.image();
  const DiskImage disk(image);
  EXPECT_EQ(disk.program(0), "");
  EXPECT_EQ(disk.program(1), "");
}

TEST(DiskImage, AFileOfEverySectorButTheDirectoryTrack) {
  DiskBuilder builder(35);
  // A disk of 35 tracks has 683 sectors, 19 of them on track 18, which leaves 664 for the file.
  const std::string whole = programOf((683 - 19) * 254, 6);
  builder.addFile("WHOLE", whole);
  const std::string image = builder.image();
  EXPECT_EQ(DiskImage(image).program(0), whole);
}

TEST(DiskImage, DamageEndsInAMessageThatNamesTheMember) {
  using Change = std::function<void(DiskBuilder&)>;
  const auto link = [](DiskBuilder& builder, DiskBuilder::Place at, unsigned track, unsigned sector) {
    builder.sector(at)[0] = static_cast<char>(track);
    builder.sector(at)[1] = static_cast<char>(sector);
  };
  const struct {
    const char* what;
    Change change;
    const char* message;
  } cases[] = {
      {"a file's chain comes back to its first sector",
       [&](DiskBuilder& b) {
         link(b, {1, 1}, 1, 0);
       },
       "Bad record number: long's chain of sectors comes back to track 1 sector 0"},
      {"a file's chain comes back to itself",
       [&](DiskBuilder& b) {
         link(b, {1, 2}, 1, 2);
       },
       "Bad record number: long's chain of sectors comes back to track 1 sector 2"},
      {"a file's chain leads past the last track",
       [&](DiskBuilder& b) {
         link(b, {1, 1}, 36, 0);
       },
       "Bad record number: long's chain of sectors leaves the disk at track 36 sector 0"},
      {"a file's chain leads past a track's last sector",
       [&](DiskBuilder& b) {
         // Track 1 has sectors 0 to 20. Index 21 is track 2 sector 0, so without the comparison
         // with the next track's start the chain would run on there.
         link(b, {1, 1}, 1, 21);
       },
       "Bad record number: long's chain of sectors leaves the disk at track 1 sector 21"},
      {"a file's chain leads into a sector of track 35 that track 1 would have",
       [&](DiskBuilder& b) {
         // Track 35 starts at index 666 and has 17 sectors, so sector 17 gives 683, one past the
         // disk's last.
         link(b, {1, 1}, 35, 17);
       },
       "Bad record number: long's chain of sectors leaves the disk at track 35 sector 17"},
      {"a file starts at track 0",
       [&](DiskBuilder& b) {
         // Byte 3 of the first entry is its start track. Track 0 ends a chain only as a link; as a
         // start it is no place on the disk.
         b.sector({18, 1})[3] = 0;
       },
       "Bad record number: long's chain of sectors leaves the disk at track 0 sector 0"},
      {"the directory comes back to its first sector",
       [&](DiskBuilder& b) {
         link(b, {18, 1}, 18, 1);
       },
       "Bad record number: the directory's chain of sectors comes back to track 18 sector 1"},
      {"the directory leaves the disk",
       [&](DiskBuilder& b) {
         link(b, {18, 0}, 18, 19);
       },
       "Bad record number: the directory's chain of sectors leaves the disk at track 18 sector 19"},
      {"the directory runs through every sector of the disk and back",
       [&](DiskBuilder& b) {
         // Links all 683 sectors into one ring, the header's included. The directory starts at
         // track 18 sector 1 and meets it again after a full round, so only the seen marks end the
         // walk.
         for (unsigned track = 1; track <= 35; ++track) {
           for (unsigned sector = 0; sector < b.sectorsOn(track); ++sector) {
             const bool lastOfTrack = sector + 1 == b.sectorsOn(track);
             link(b, {track, sector}, lastOfTrack ? (track % 35) + 1 : track, lastOfTrack ? 0 : sector + 1);
           }
         }
       },
       "Bad record number: the directory's chain of sectors comes back to track 18 sector 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DiskBuilder builder(35);
    builder.addFile("LONG", programOf(254 * 4, 7));
    c.change(builder);
    EXPECT_EQ(badRecordOf(builder.image()), c.message);
  }
}

TEST(DiskImage, AnImageOfNoDriveSizeIsDamaged) {
  const std::string image = DiskBuilder(35).image();
  // The last size is one byte more than the image with its 683 error bytes, a size that would be
  // accepted.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{256}, image.size() - 1, image.size() + 1, image.size() + 683 + 1}) {
    EXPECT_EQ(badRecordOf(std::string(size, '\0')), "Bad record number: the disk image has " +
                                                        std::to_string(size) +
                                                        " bytes, the size of no 1541, 1571 or 1581 disk");
  }
}

}  // namespace lumvane
