#include "console/progress_line.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/string_sink.h"

namespace lumvane {

namespace {

TEST(ProgressLine, DrawsOverItselfAndErasesWhatItDrew) {
  StringSink sink;
  {
    ProgressLine progress(sink, 80);
    EXPECT_FALSE(progress.shown());
    progress.erase();
    EXPECT_EQ("", sink.bytes);
    progress.show(1, 20, "long-name.prg");
    EXPECT_EQ("\rlumvane: 1/20 long-name.prg", sink.bytes);
    sink.bytes.clear();
    // A shorter line blanks what the longer one left, and the cursor comes back to its end.
    progress.show(2, 20, "b.prg");
    EXPECT_EQ("\rlumvane: 2/20 b.prg" + std::string(8, ' ') + std::string(8, '\b'), sink.bytes);
    sink.bytes.clear();
  }
  // Going, it takes the line away.
  EXPECT_EQ("\r" + std::string(19, ' ') + "\r", sink.bytes);
}

TEST(ProgressLine, KeepsWithinTheWidthAndShowsTheEndOfALongName) {
  StringSink sink;
  ProgressLine progress(sink, 30);
  progress.show(3, 9, "folder/sub/a-very-long-program-name.prg");
  // 29 cells: "lumvane: 3/9 " (13), "..." and the last 13 bytes of the name.
  EXPECT_EQ("\rlumvane: 3/9 ...gram-name.prg", sink.bytes);
}

TEST(ProgressLine, CountsWideCharactersAsTwoCellsAndShowsControlsAsQuestionMarks) {
  StringSink sink;
  ProgressLine progress(sink, 80);
  progress.show(0, 1, "\xe6\xbc\xa2\x1b.prg");
  EXPECT_EQ("\rlumvane: 0/1 \xe6\xbc\xa2?.prg", sink.bytes);
  sink.bytes.clear();
  progress.erase();
  // 13 cells of text, two for the wide character, one for "?" and four for ".prg".
  EXPECT_EQ("\r" + std::string(20, ' ') + "\r", sink.bytes);
}

}  // namespace

}  // namespace lumvane
