#include "decode/program_file_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "run_error.h"

TEST(ProgramFileReader, ReadsBytesInOrderThenZerosPastTheEnd) {
  const std::string file("\x01\xff\x80", 3);
  ProgramFileReader reader(file);
  EXPECT_EQ(reader.readByte(), 0x01);
  EXPECT_EQ(reader.readByte(), 0xFF);
  EXPECT_EQ(reader.readByte(), 0x80);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.readByte(), 0);
  EXPECT_EQ(reader.bytePosition, 8);
}

TEST(ProgramFileReader, ReadsAtTheGivenPosition) {
  const std::string file("\x0a\x0b\x0c\x0d", 4);
  ProgramFileReader reader(file);
  reader.bytePosition = 2;
  EXPECT_EQ(reader.readByte(), 0x0C);
  EXPECT_EQ(reader.bytePosition, 3);
}

TEST(ProgramFileReader, WordsAreLittleEndian) {
  struct Case {
    std::string bytes;
    unsigned value;
  };
  const Case cases[] = {
      {std::string("\x01\x10", 2), 0x1001},
      {std::string("\xff\xff", 2), 65535},
      {std::string("\x00\x00", 2), 0},
      {std::string("\x00\x01", 2), 256},
      {std::string("\x34", 1), 0x34},  // the high byte lies past the end
  };
  for (const Case& c : cases) {
    ProgramFileReader reader(c.bytes);
    EXPECT_EQ(reader.readWord(), c.value);
    EXPECT_EQ(reader.bytePosition, 2);
  }
}

TEST(ProgramFileReader, The32768thByteIsBadRecordNumber) {
  // Once inside the file, once in the zeros past its end.
  for (std::size_t size : {std::size_t{40000}, std::size_t{10}}) {
    SCOPED_TRACE(size);
    std::string file(size, '\x07');
    ProgramFileReader reader(file);
    for (int i = 0; i < 32766; ++i) reader.readByte();
    EXPECT_EQ(reader.readByte(), size > 32766 ? 7 : 0);
    EXPECT_EQ(reader.bytePosition, 32767);
    try {
      reader.readByte();
      FAIL() << "no error at the limit";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "Bad record number");
      EXPECT_EQ(error.site(), FaultSite::kReadProgram);
    }
    EXPECT_EQ(reader.bytePosition, 32767);
    EXPECT_THROW(reader.readWord(), RunError);
    EXPECT_EQ(reader.bytePosition, 32767);
  }
}
TEST(ProgramFileReader, LineBodyRunsToItsEndByteOrToTheZerosPastTheEnd) {
  struct Case {
    const char* what;
    std::string file;
    std::int16_t start;
    std::string body;
    std::int16_t next;  // bytePosition afterwards, the end byte taken
  };
  const Case cases[] = {
      {"end byte in the file", std::string("\x99\x20\x22\x00\x41", 5), 0, std::string("\x99\x20\x22", 3), 4},
      {"empty body", std::string("\x41\x00\x00", 3), 1, "", 2},
      {"file ends inside the body", "ABC", 1, "BC", 4},
      {"already past the end", "AB", 5, "", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFileReader reader(c.file);
    reader.bytePosition = c.start;
    const ProgramFileReader::LineBody body = reader.readLineBody();
    EXPECT_EQ(body.bytes, c.body);
    EXPECT_TRUE(body.ended);
    EXPECT_EQ(reader.bytePosition, c.next);
  }
}

TEST(ProgramFileReader, LineBodyCutByTheSizeLimitLeavesTheFailureToTheNextRead) {
  struct Case {
    std::size_t fileSize;
    std::int16_t start;
    std::size_t bodySize;
  };
  const Case cases[] = {
      {40000, 32760, 7},  // the body runs on past the limit
      {32767, 32760, 7},  // the file ends at the limit, its zeros lie beyond it
      {100, 32767, 0},    // among the zeros past the end, at the limit itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileSize);
    const std::string file(c.fileSize, 'A');
    ProgramFileReader reader(file);
    reader.bytePosition = c.start;
    const ProgramFileReader::LineBody body = reader.readLineBody();
    EXPECT_EQ(body.bytes, std::string(c.bodySize, 'A'));
    EXPECT_FALSE(body.ended);
    EXPECT_EQ(reader.bytePosition, 32767);
    EXPECT_THROW(reader.readByte(), RunError);
    EXPECT_EQ(reader.bytePosition, 32767);
  }
}
