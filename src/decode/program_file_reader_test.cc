#include "decode/program_file_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "run_error.h"
#include "testing/reader_position.h"

namespace lumvane {

namespace {

// Reads `count` bytes, to bring the reader to a position.
void skip(ProgramFileReader& reader, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) reader.readByte();
}

// A line body read the plain way, one byte at a time up to the end byte.
struct PlainBody {
  std::string bytes;
  bool ended = true;
};

PlainBody plainBody(ProgramFileReader& reader) {
  PlainBody body;
  for (;;) {
    std::uint8_t byte = 0;
    try {
      byte = reader.readByte();
    } catch (const RunError&) {
      // At the limit: the body is cut there.
      body.ended = false;
      return body;
    }
    if (byte == 0) return body;
    body.bytes += static_cast<char>(byte);
  }
}

void expectLimitError(ProgramFileReader& reader) {
  try {
    reader.readByte();
    FAIL() << "no error at the limit";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Bad record number");
    EXPECT_EQ(error.site(), FaultSite::kReadProgram);
  }
}

}  // namespace

TEST(ProgramFileReader, ReadsBytesInOrderThenZerosPastTheEnd) {
  const std::string file("\x01\xff\x80", 3);
  ProgramFileReader reader(file);
  EXPECT_EQ(readerPosition(reader), 0u);
  EXPECT_EQ(reader.readByte(), 0x01);
  EXPECT_EQ(reader.readByte(), 0xFF);
  EXPECT_EQ(reader.readByte(), 0x80);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.readByte(), 0);
  EXPECT_EQ(readerPosition(reader), 8u);
}

TEST(ProgramFileReader, WordsAreLittleEndian) {
  const struct {
    std::string bytes;
    unsigned value;
  } cases[] = {
      {std::string("\x01\x10", 2), 0x1001}, {std::string("\xff\xff", 2), 65535},
      {std::string("\x00\x00", 2), 0},      {std::string("\x00\x01", 2), 256},
      {std::string("\x34", 1), 0x34},  // the high byte lies past the end
  };
  for (const auto& c : cases) {
    ProgramFileReader reader(c.bytes);
    EXPECT_EQ(reader.readWord(), c.value);
    EXPECT_EQ(readerPosition(reader), 2u);
  }
}

TEST(ProgramFileReader, The32768thByteIsBadRecordNumber) {
  // Once inside the file, once in the zeros past its end.
  for (const std::size_t size : {std::size_t{40000}, std::size_t{10}}) {
    SCOPED_TRACE(size);
    const std::string file(size, '\x07');
    ProgramFileReader reader(file);
    skip(reader, 32766);
    EXPECT_EQ(reader.readByte(), size > 32766 ? 7 : 0);
    EXPECT_EQ(readerPosition(reader), 32767u);
    expectLimitError(reader);
    EXPECT_EQ(readerPosition(reader), 32767u);
    EXPECT_THROW(reader.readWord(), RunError);
    // A body that would start at the limit is cut before its first byte.
    const ProgramFileReader::LineBody body = reader.readLineBody();
    EXPECT_EQ(body.bytes, "");
    EXPECT_FALSE(body.ended);
  }
}

TEST(ProgramFileReader, LineBodyRunsToItsEndByteOrToTheZerosPastTheEnd) {
  const struct {
    const char* what;
    std::string file;
    std::size_t start;
    std::string body;
    std::size_t next;  // the position afterwards, the end byte taken
  } cases[] = {
      {"end byte in the file", std::string("\x99\x20\x22\x00\x41", 5), 0, std::string("\x99\x20\x22", 3), 4},
      {"empty body", std::string("\x41\x00\x00", 3), 1, "", 2},
      {"file ends inside the body", "ABC", 1, "BC", 4},
      {"file ends right before the body", "AB", 2, "", 3},
      {"already past the end", "AB", 5, "", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFileReader reader(c.file);
    skip(reader, c.start);
    const ProgramFileReader::LineBody body = reader.readLineBody();
    EXPECT_EQ(body.bytes, c.body);
    EXPECT_TRUE(body.ended);
    EXPECT_EQ(readerPosition(reader), c.next);
  }
}

TEST(ProgramFileReader, LineBodyCutByTheSizeLimitLeavesTheFailureToTheNextRead) {
  const struct {
    std::size_t fileSize;
    std::size_t start;
    std::size_t bodySize;
  } cases[] = {
      {40000, 32760, 7},  // the body runs on past the limit
      {32767, 32760, 7},  // the file ends at the limit, its zeros lie beyond it
      {100, 32767, 0},    // among the zeros past the end, at the limit itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileSize);
    const std::string file(c.fileSize, 'A');
    ProgramFileReader reader(file);
    skip(reader, c.start);
    const ProgramFileReader::LineBody body = reader.readLineBody();
    EXPECT_EQ(body.bytes, std::string(c.bodySize, 'A'));
    EXPECT_FALSE(body.ended);
    EXPECT_EQ(readerPosition(reader), 32767u);
    expectLimitError(reader);
    EXPECT_EQ(readerPosition(reader), 32767u);
  }
}

// The body is found with one search rather than byte by byte; both ways must agree wherever a body
// starts: in the file, at its end, past it, and near the limit.
TEST(ProgramFileReader, LineBodyReadsAsByteByByteReadsWould) {
  std::mt19937 random(7);
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{50}, std::size_t{32766},
                                 std::size_t{32767}, std::size_t{32768}, std::size_t{33000}}) {
    std::string file(size, '\0');
    for (char& byte : file) byte = random() % 4 == 0 ? '\0' : static_cast<char>(1 + random() % 255);
    const std::size_t starts[] = {0,     1,     size / 2, size > 0 ? size - 1 : 0, size, size + 1,
                                  32700, 32766, 32767};
    for (const std::size_t start : starts) {
      if (start > ProgramFileReader::kByteLimit) continue;
      SCOPED_TRACE(testing::Message() << "size " << size << ", start " << start);
      ProgramFileReader fast(file);
      ProgramFileReader plain(file);
      skip(fast, start);
      skip(plain, start);
      // Three bodies in a row, each from where the last one left the reader.
      for (int body = 0; body < 3; ++body) {
        const PlainBody expected = plainBody(plain);
        const ProgramFileReader::LineBody found = fast.readLineBody();
        EXPECT_EQ(found.bytes, expected.bytes);
        EXPECT_EQ(found.ended, expected.ended);
        EXPECT_EQ(readerPosition(fast), readerPosition(plain));
        if (!expected.ended) break;
      }
    }
  }
}

// Words are read two bytes at once where both lie in the file; that and two byte reads must agree
// wherever a word starts: in the file, across its end, past it, and at the limit.
TEST(ProgramFileReader, WordReadsAsTwoByteReadsWould) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                 std::size_t{32766}, std::size_t{32767}, std::size_t{32768}}) {
    std::string file(size, '\0');
    for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<char>(0x80 + i % 97);
    for (const std::size_t start :
         {std::size_t{0}, std::size_t{1}, size > 2 ? size - 2 : 0, size > 1 ? size - 1 : 0, size, size + 1,
          std::size_t{32765}, std::size_t{32766}, std::size_t{32767}}) {
      if (start > ProgramFileReader::kByteLimit) continue;
      SCOPED_TRACE(testing::Message() << "size " << size << ", start " << start);
      ProgramFileReader fast(file);
      ProgramFileReader plain(file);
      skip(fast, start);
      skip(plain, start);
      // The plain form: two byte reads, the first the low byte; either may fail at the limit.
      bool plainFailed = false;
      unsigned plainWord = 0;
      try {
        const unsigned low = plain.readByte();
        plainWord = low + 256 * plain.readByte();
      } catch (const RunError&) {
        plainFailed = true;
      }
      bool fastFailed = false;
      unsigned fastWord = 0;
      try {
        fastWord = fast.readWord();
      } catch (const RunError&) {
        fastFailed = true;
      }
      EXPECT_EQ(fastFailed, plainFailed);
      EXPECT_EQ(fastWord, plainWord);
      EXPECT_EQ(readerPosition(fast), readerPosition(plain));
    }
  }
}

}  // namespace lumvane
