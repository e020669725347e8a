/*
 * Builds small archives in memory with tapeArchiveOf and overwrites directory fields through
 * putWord to get wrong counts, addresses and offsets. The tests compare the listed names, the
 * bytes program() returns and the full text of errors.
 */
#include "decode/tape_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_error.h"
#include "testing/container_builder.h"

namespace lumvane {

namespace {

std::string badRecordOf(const std::string& tape, std::size_t member) {
  try {
    // Both the constructor and program() run inside the try, so an error from either is returned.
    TapeArchive(tape).program(member);
  } catch (const RunError& error) {
    return error.what();
  }
  return "no error";
}

// Overwrites two bytes in place, low byte first as wordAt reads them; the length and all other
// offsets stay the same.
void putWord(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// Within an entry, +4 is the end address, +8 the offset in the archive and +10 that offset's high
// word.
constexpr std::size_t kFirstEntry = 64;

}  // namespace

TEST(TapeArchive, ProgramsInDirectoryOrderWithTheirLoadAddress) {
  // The E and C of the fourth name are written as escapes because they are hex digits and would
  // otherwise join the \xD3 before them. The two files named FIRST must both be listed, since
  // members go by index.
  const std::vector<TapeFile> files = {
      {"FIRST", 0x1001, std::string("\x0b\x10\x0a\x00\x99\x00\x00\x00", 8)},
      {"NOTES", 0x0000, "data", 1, 0x81},                          // a SEQ file from a disk
      {"SNAPSHOT", 0x0801, "frozen", 3, 0x00},                     // not a file at all
      {"\xD3\x45\x43OND", 0x1201, std::string(2, '\0'), 1, 0x00},  // a tape file has no disk type
      {"FIRST", 0x0401, "x", 1, 0x82},
  };
  // A directory of 8 slots for 5 files leaves spare ones, which must add no members.
  const std::string tape = tapeArchiveOf(files, 8);
  ASSERT_TRUE(TapeArchive::hasSignature(tape));
  const TapeArchive archive(tape);
  ASSERT_EQ(archive.members().size(), 3u);
  EXPECT_EQ(archive.members()[0].text, "first");
  EXPECT_EQ(archive.members()[1].text, "Second");
  EXPECT_EQ(archive.members()[2].text, "first");
  EXPECT_EQ(archive.program(0), std::string("\x01\x10\x0b\x10\x0a\x00\x99\x00\x00\x00", 10));
  // The explicit length is needed: without it the string would end at its first zero byte.
  EXPECT_EQ(archive.program(1), std::string("\x01\x12\x00\x00", 4));
  EXPECT_EQ(archive.program(2), std::string("\x01\x04x", 3));
}

TEST(TapeArchive, SignaturesOfTheWritersAndNoOther) {
  for (const char* head : {"C64 tape image file", "C64S tape file", "C64S tape image file", "C64 TAPE"}) {
    EXPECT_TRUE(TapeArchive::hasSignature(head)) << head;
  }
  // "C64 tap" stops one letter short, and "c64 tape" fails because only the word "tape" may be in
  // either case.
  for (const char* head : {"C64", "C64 tap", "c64 tape", "C64File", "C64 disk image"}) {
    EXPECT_FALSE(TapeArchive::hasSignature(head)) << head;
  }
  // "tape" must come within the 32 bytes of the signature.
  EXPECT_FALSE(TapeArchive::hasSignature("C64" + std::string(29, ' ') + "tape"));
}

TEST(TapeArchive, EntryCountFromTheDirectorySizeOrElseTheUsedCount) {
  std::string tape = tapeArchiveOf({{"ONE", 0x1001, "1"}, {"TWO", 0x1001, "2"}});
  EXPECT_EQ(TapeArchive(tape).members().size(), 2u);
  putWord(tape, 34, 0);  // no directory size: the count in use stands
  putWord(tape, 36, 1);
  EXPECT_EQ(TapeArchive(tape).members().size(), 1u);
  putWord(tape, 34, 1);  // a wrong count in use is ignored
  // Were the 7 used, the directory would need 64 + 7 * 32 = 288 bytes and the constructor would
  // throw.
  putWord(tape, 36, 7);
  EXPECT_EQ(TapeArchive(tape).members().size(), 1u);
}

TEST(TapeArchive, AnEndAddressOfTheOldWritersRunsToTheNextFile) {
  std::string tape = tapeArchiveOf({{"ONE", 0x1001, "abc"}, {"TWO", 0x1001, "defg"}});
  putWord(tape, kFirstEntry + 4, 0xC3C6);
  // The last file has no later offset to stop at, so it runs to the end of the archive.
  putWord(tape, kFirstEntry + 32 + 4, 0xC3C6);
  const TapeArchive archive(tape);
  EXPECT_EQ(archive.program(0),
            "\x01\x10"
            "abc");
  EXPECT_EQ(archive.program(1),
            "\x01\x10"
            "defg");
}

TEST(TapeArchive, AnEndAddressOfZeroIsTheEndOfMemory) {
  // 4096 bytes, the distance from $F000 to the end of memory.
  const std::string bytes(0x10000 - 0xF000, 'z');
  std::string tape = tapeArchiveOf({{"TOP", 0xF000, bytes}});
  putWord(tape, kFirstEntry + 4, 0);
  EXPECT_TRUE(TapeArchive(tape).program(0) == std::string("\x00\xF0", 2) + bytes);
}

TEST(TapeArchive, DamageIsNamedWithTheMember) {
  std::string tape = tapeArchiveOf({{"GAME", 0x1001, "abc"}});
  // The file's 3 bytes start at 96, after the header and one entry, so they need 99 bytes and one
  // is now missing. The changes below build on this same tape.
  tape.pop_back();
  EXPECT_EQ(badRecordOf(tape, 0),
            "Bad record number: game needs the tape archive's bytes up to 99, and it has 98");
  // The byte is still missing, but the order of the addresses is checked first and gives the
  // message.
  putWord(tape, kFirstEntry + 4, 0x1000);
  EXPECT_EQ(badRecordOf(tape, 0), "Bad record number: game ends at $1000, before it starts at $1001");
  putWord(tape, kFirstEntry + 4, 0x1004);
  // This sets the offset's high word: 0x100 * 65536 + 96 = 16777312, and 3 more bytes make
  // 16777315.
  putWord(tape, kFirstEntry + 10, 0x100);  // an offset far past the end
  EXPECT_EQ(badRecordOf(tape, 0),
            "Bad record number: game needs the tape archive's bytes up to 16777315, and it has 98");
  // The old writers' address does not help an offset past the end. The size is 0xC3C6 - 0x1001 =
  // 46021, which gives 16823333.
  putWord(tape, kFirstEntry + 4, 0xC3C6);
  EXPECT_EQ(badRecordOf(tape, 0),
            "Bad record number: game needs the tape archive's bytes up to 16823333, and it has 98");
}

TEST(TapeArchive, AHeaderOrDirectoryCutShortIsDamaged) {
  // One file in a directory of 2 slots: the directory ends at 128, so 127 bytes are one too few.
  const std::string tape = tapeArchiveOf({{"GAME", 0x1001, "abc"}}, 2);
  const struct {
    std::size_t size;
    const char* message;
  } cases[] = {
      {63, "Bad record number: the tape archive's header ends after 63 of its 64 bytes"},
      {127,
       "Bad record number: the tape archive's directory of 2 entries needs 128 bytes, and the archive has "
       "127"},
  };
  for (const auto& c : cases) {
    try {
      TapeArchive archive(std::string_view(tape).substr(0, c.size));
      ADD_FAILURE() << "no error at " << c.size;
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // At 128 bytes the directory is whole and the file's bytes are gone. Opening still succeeds, as
  // only program() looks for them.
  EXPECT_EQ(TapeArchive(std::string_view(tape).substr(0, 128)).members().size(), 1u);
}

}  // namespace lumvane
