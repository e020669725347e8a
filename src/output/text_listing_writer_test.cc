#include "output/text_listing_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "run_error.h"
#include "loaded_tables.h"
#include "string_sink.h"

namespace {

}  // namespace

TEST(TextListingWriter, WritesPrintHiLine) {
  StringSink file;
  TextListingWriter writer(kTrue, &file, tables());
  writer.writeLineNumber("10 ");
  writer.writeEntry(0x99, kFalse);
  writer.writeEntry(0x20, kFalse);
  writer.writeQuote();
  writer.writeEntry(0x48, kTrue);
  writer.writeEntry(0x49, kTrue);
  writer.writeQuote();
  writer.endLine();
  writer.writeLineNumber("65535 ");
  writer.endLine();
  writer.flush();
  EXPECT_EQ(file.bytes, "10 PRINT \"HI\"\r\n65535 \r\n");
}

TEST(TextListingWriter, EntriesAreTableTextUnescaped) {
  const struct {
    std::uint8_t code;
    Truth inQuote;
    const char* written;
  } cases[] = {
      {0x93, kFalse, "LOAD"},     {0x93, kTrue, "{CLR}"},      {0x5E, kFalse, "^"},
      {0x5E, kTrue, "{U ARROW}"}, {0x12, kFalse, "{RVS ON}"},   {0xA0, kTrue, "{^SPC}"},
      {0x26, kTrue, "&"},         {0x3C, kFalse, "<"},          {0x3E, kTrue, ">"},
      {0xB3, kFalse, "<"},        {0xB1, kTrue, "{C=E}"},       {0xFF, kTrue, "{PI}"},
      {0x22, kFalse, ""},         {0x0A, kFalse, "{SYM}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    StringSink file;
    TextListingWriter writer(kTrue, &file, tables());
    writer.writeEntry(c.code, c.inQuote);
    writer.flush();
    EXPECT_EQ(file.bytes, c.written);
  }
}

TEST(TextListingWriter, LongLineIsWrittenWhole) {
  StringSink file;
  TextListingWriter writer(kTrue, &file, tables());
  writer.writeLineNumber("1 ");
  writer.writeQuote();
  for (int i = 0; i < 100; ++i) writer.writeEntry(0x93, kTrue);
  writer.endLine();
  writer.flush();
  std::string expected = "1 \"";
  for (int i = 0; i < 100; ++i) expected += "{CLR}";
  EXPECT_EQ(file.bytes, expected + "\r\n");
}

TEST(TextListingWriter, BuffersUntilFlushed) {
  StringSink file;
  TextListingWriter writer(kTrue, &file, tables());
  for (int i = 0; i < 1000; ++i) {
    writer.writeLineNumber("10 ");
    writer.writeEntry(0x99, kFalse);
    writer.endLine();
  }
  EXPECT_EQ(file.writes, 0);
  writer.flush();
  EXPECT_EQ(file.writes, 1);
  EXPECT_EQ(file.bytes.size(), 1000u * 10);
  writer.flush();
  EXPECT_EQ(file.writes, 1);
}

TEST(TextListingWriter, WritesNothingUnlessEnabled) {
  StringSink file;
  TextListingWriter enabledButIdle(kTrue, &file, tables());
  enabledButIdle.flush();
  TextListingWriter disabled(kFalse, &file, tables());
  disabled.writeLineNumber("10 ");
  disabled.writeQuote();
  disabled.writeEntry(0x99, kFalse);
  disabled.endLine();
  disabled.flush();
  EXPECT_EQ(file.bytes, "");
  EXPECT_EQ(file.writes, 0);
  TextListingWriter withoutFile(kFalse, nullptr, tables());
  withoutFile.writeEntry(0x99, kFalse);
  withoutFile.flush();
}

TEST(TextListingWriter, FullDiskIsReportedWhenFlushed) {
  StringSink file(4);
  TextListingWriter writer(kTrue, &file, tables());
  writer.writeLineNumber("10 ");
  writer.writeEntry(0x99, kFalse);
  try {
    writer.flush();
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
  }
  EXPECT_EQ(file.bytes, "10 P");
}
