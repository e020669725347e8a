#include "decode/line_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tables/char_tables.h"

namespace lumvane {

namespace {

// Runs together with the bytes they view, which a test makes up and keeps alive.
struct Line {
  unsigned number = 0;
  std::vector<std::string> bytes;
  std::vector<LineRun::Kind> kinds;
};

// The plain form: the number, a blank, then each entry appended one after the other.
std::string plainText(const Line& line) {
  std::string text = std::to_string(line.number) + " ";
  for (std::size_t i = 0; i < line.kinds.size(); ++i) {
    if (line.kinds[i] == LineRun::kOpeningQuote || line.kinds[i] == LineRun::kClosingQuote) {
      text += '"';
      continue;
    }
    for (const char byte : line.bytes[i])
      text += charTables().textEntry(static_cast<std::uint8_t>(byte), line.kinds[i] == LineRun::kInside);
  }
  return text;
}

std::string written(LineText& text, const Line& line) {
  std::vector<LineRun> runs;
  std::size_t byteCount = 0;
  for (std::size_t i = 0; i < line.kinds.size(); ++i) {
    runs.push_back(LineRun{line.kinds[i], line.bytes[i]});
    byteCount += line.bytes[i].size();
  }
  return std::string(text.write(LineNumberText(line.number), runs.data(), runs.size(), byteCount));
}

}  // namespace

TEST(LineText, NumberAndEntriesOfEachSide) {
  const struct {
    Line line;
    const char* text;
  } cases[] = {
      {{10, {"\x99 "}, {LineRun::kOutside}}, "10 PRINT "},
      {{65535, {}, {}}, "65535 "},
      {{0, {"\"", "\x93^", "\""}, {LineRun::kOpeningQuote, LineRun::kInside, LineRun::kClosingQuote}},
       "0 \"{CLR}{U ARROW}\""},
      {{7, {"\x93^"}, {LineRun::kOutside}}, "7 LOAD^"},
      {{99, {"\"", "\xb1"}, {LineRun::kOpeningQuote, LineRun::kInside}}, "99 \"{C=E}"},
  };
  LineText text;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(written(text, c.line), c.text);
  }
}

// The number is written two digits at a time: every number a line can have, against the plain decimal.
TEST(LineText, EveryLineNumberInDecimalAndOneBlank) {
  LineText text;
  for (unsigned number = 0; number <= 65535; ++number) {
    const std::string_view written = text.write(LineNumberText(number), nullptr, 0, 0);
    if (written != std::to_string(number) + " ") {
      ADD_FAILURE() << number << " written as \"" << written << "\"";
      break;
    }
  }
}

// Every code after the longest entry of each side and before the shortest, so that a slot copied
// whole shows through wherever its entry is not written over.
TEST(LineText, EveryCodeOnEachSideAsThePlainFormWritesIt) {
  LineText text;
  for (int code = 0; code < kCodeCount; ++code) {
    if (code == '"') continue;
    const char c = static_cast<char>(code);
    const Line line{
        static_cast<unsigned>(code),
        {std::string{'\xcf', c, 'A', c}, "\"", std::string{'\xa8', c, '1', c}, "\"", std::string{c}},
        {LineRun::kOutside, LineRun::kOpeningQuote, LineRun::kInside, LineRun::kClosingQuote,
         LineRun::kOutside}};
    SCOPED_TRACE(code);
    EXPECT_EQ(written(text, line), plainText(line));
  }
}

// Lines long and short in a random order, so that the room kept from a longer line is written over.
TEST(LineText, RandomLinesOneAfterAnotherAsThePlainFormWritesThem) {
  std::mt19937 random(1);
  LineText text;
  for (int lineIndex = 0; lineIndex < 300; ++lineIndex) {
    Line line;
    line.number = random() % 65536;
    const std::size_t runCount = random() % 8;
    bool inQuote = false;
    for (std::size_t run = 0; run < runCount; ++run) {
      if (run % 2 == 1) {
        line.kinds.push_back(inQuote ? LineRun::kClosingQuote : LineRun::kOpeningQuote);
        line.bytes.emplace_back("\"");
        inQuote = !inQuote;
        continue;
      }
      std::string bytes(1 + random() % (run == 0 ? 400 : 30), ' ');
      for (char& byte : bytes) {
        do {
          byte = static_cast<char>(random() % 256);
        } while (byte == '"');
      }
      line.kinds.push_back(inQuote ? LineRun::kInside : LineRun::kOutside);
      line.bytes.push_back(bytes);
    }
    SCOPED_TRACE(lineIndex);
    ASSERT_EQ(written(text, line), plainText(line));
  }
}

// Kept ends, against the plain form's: the number text's end, then after each byte its entry's.
TEST(LineText, KeptEndsAreWhereTheNumberAndEachEntryEnd) {
  std::mt19937 random(2);
  LineText text;
  text.keepEnds(true);
  for (int lineIndex = 0; lineIndex < 100; ++lineIndex) {
    Line line;
    line.number = random() % 65536;
    for (const LineRun::Kind kind : {LineRun::kOutside, LineRun::kOpeningQuote, LineRun::kInside,
                                     LineRun::kClosingQuote, LineRun::kOutside}) {
      std::string bytes(kind == LineRun::kOpeningQuote || kind == LineRun::kClosingQuote ? 0 : random() % 40,
                        ' ');
      for (char& byte : bytes) {
        do {
          byte = static_cast<char>(random() % 256);
        } while (byte == '"');
      }
      if (bytes.empty() && kind != LineRun::kOpeningQuote && kind != LineRun::kClosingQuote) continue;
      line.kinds.push_back(kind);
      line.bytes.push_back(bytes.empty() ? std::string("\"") : bytes);
    }
    std::vector<std::uint32_t> expected{static_cast<std::uint32_t>(std::to_string(line.number).size() + 1)};
    for (std::size_t i = 0; i < line.kinds.size(); ++i) {
      for (const char byte : line.bytes[i]) {
        const bool quote = line.kinds[i] == LineRun::kOpeningQuote || line.kinds[i] == LineRun::kClosingQuote;
        expected.push_back(expected.back() + (quote ? 1
                                                    : static_cast<std::uint32_t>(
                                                          charTables()
                                                              .textEntry(static_cast<std::uint8_t>(byte),
                                                                         line.kinds[i] == LineRun::kInside)
                                                              .size())));
      }
    }
    SCOPED_TRACE(lineIndex);
    ASSERT_EQ(written(text, line), plainText(line));
    ASSERT_NE(text.ends(), nullptr);
    ASSERT_EQ(std::vector<std::uint32_t>(text.ends(), text.ends() + expected.size()), expected);
  }
  text.keepEnds(false);
  EXPECT_EQ(text.ends(), nullptr);
}

}  // namespace lumvane
