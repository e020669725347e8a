// The fuzz target's seed corpus replayed as tests, and the invariant checks tried on broken listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "walk_check.h"

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(LUMVANE_SOURCE_DIR) / "fuzz" / "corpus";

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

WalkOutputs walkString(const std::string& bytes) {
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  return walkBytes(data.data(), data.size());
}

// 10 PRINT "HI" and 20 A&B<C, both lines free of graphics characters.
const std::string kTwoLines(
    "\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00"
    "\x16\x10\x14\x00\x41\x26\x42\x3c\x43\x00\x00\x00",
    25);

void replaceFirst(std::string& bytes, const std::string& from, const std::string& to) {
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
}

}  // namespace

TEST(WalkCheck, EveryCorpusFileKeepsTheInvariants) {
  const std::vector<std::filesystem::path> files = corpusFiles();
  ASSERT_GE(files.size(), 8u) << "the seed corpus in " << kCorpus << " is missing";
  for (const auto& file : files) {
    const std::string bytes = bytesOf(file);
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_EQ("", walkCheck(data.data(), data.size())) << file.filename();
  }
}

TEST(WalkCheck, CorpusReachesTheSizeLimitAndThePageFoot) {
  int limited = 0;
  int footed = 0;
  for (const auto& file : corpusFiles()) {
    const WalkOutputs outputs = walkString(bytesOf(file));
    if (outputs.limitReached) {
      ++limited;
      EXPECT_EQ(outputs.html.find("</PRE>"), std::string::npos) << file.filename();
    } else {
      ++footed;
    }
  }
  EXPECT_GE(limited, 1);
  EXPECT_GE(footed, 1);
}

TEST(WalkCheck, SeesTheListingOfASmallProgram) {
  const WalkOutputs outputs = walkString(kTwoLines);
  EXPECT_EQ("LOAD address $1001", outputs.loadAddressLine);
  EXPECT_EQ("LOAD address $1001\r\n10 PRINT \"HI\"\r\n20 A&B<C\r\n", outputs.console);
  EXPECT_EQ("10 PRINT \"HI\"\r\n20 A&B<C\r\n", outputs.text);
  EXPECT_NE(outputs.html.find("<FONT COLOR=blue> 20 </FONT>A&amp;B&lt;C\r\n"), std::string::npos) << outputs.html;
  EXPECT_FALSE(outputs.limitReached);
  EXPECT_EQ("", checkWalkOutputs(outputs));
}

TEST(WalkCheck, ReportsEachKindOfBrokenListing) {
  struct Case {
    const char* fault;
    std::function<void(WalkOutputs&)> breakIt;
    const char* report;
  };
  const Case cases[] = {
      {"font left open", [](WalkOutputs& o) { replaceFirst(o.html, "\"</FONT>", "\""); }, "left open"},
      {"font closed unopened", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;", "</FONT>A&amp;"); },
       "not open"},
      {"foot missing", [](WalkOutputs& o) { o.html.erase(o.html.find("</PRE>")); }, "foot"},
      {"foot after the limit", [](WalkOutputs& o) { o.limitReached = true; }, "more after the last listing line"},
      {"console differs", [](WalkOutputs& o) { replaceFirst(o.console, "HI", "HO"); }, "the console shows"},
      {"load line missing", [](WalkOutputs& o) { o.loadAddressLine = "LOAD address $0000"; },
       "does not start with"},
      {"page shows other text", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A&amp;b"); },
       "the text listing has"},
      {"raw ampersand", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A&B"); }, "starts no entity"},
      {"unclosed tag", [](WalkOutputs& o) { replaceFirst(o.html, "A&amp;B", "A<B"); }, "closing"},
      {"line missing from the page",
       [](WalkOutputs& o) {
         o.text += "30 X\r\n";
         o.console += "30 X\r\n";
       },
       "listing lines"},
      {"text ends inside a line",
       [](WalkOutputs& o) {
         o.text += "30 X";
         o.console += "30 X";
       },
       "inside a line"},
      {"walk failed", [](WalkOutputs& o) { o.otherFailure = "Device I/O error"; }, "Device I/O error"},
  };
  WalkOutputs good = walkString(kTwoLines);
  // These two lines have no graphics characters, so the page is the same either way.
  good.graphics = false;
  ASSERT_EQ("", checkWalkOutputs(good));
  for (const Case& c : cases) {
    WalkOutputs broken = good;
    c.breakIt(broken);
    const std::string report = checkWalkOutputs(broken);
    EXPECT_NE(report.find(c.report), std::string::npos) << c.fault << ": " << report;
  }
}
