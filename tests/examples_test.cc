// The example programs: each source tokenises to its program file, and the built program lists that
// file exactly as its text listing says, on the screen and in the listing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/listing_text.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "testing/test_files.h"
#include "tools/basic_tokenizer.h"

namespace lumvane {

namespace {

// Holds each example source to the files beside it: tokenising a .bas must give its .prg byte for
// byte, and a run over that .prg must write its .txt and show the same lines on the screen. The
// names come from exampleNames(".bas"), so a new source is covered by being there, and needs the
// other two files. The last test instead reads chosen files by name and looks for the tokens,
// codes and line length that they exist to show.
const std::filesystem::path& kExamples = examplesFolder();

TEST(Examples, TheOnesTheReadmeDescribesAreThere) {
  const std::vector<std::string> names = exampleNames(".bas");
  const std::set<std::string> present(names.begin(), names.end());
  // Fixed names, because the loops over exampleNames would pass without checking anything if it
  // found no files.
  for (const char* name : {"hello", "colours", "graphics", "expander", "longline"}) {
    EXPECT_EQ(present.count(name), 1u) << name;
  }
  for (const std::string& name : names) {
    EXPECT_TRUE(std::filesystem::exists(kExamples / (name + ".prg"))) << name;
    EXPECT_TRUE(std::filesystem::exists(kExamples / (name + ".txt"))) << name;
  }
}

TEST(Examples, EachSourceTokenisesToItsProgramFile) {
  for (const std::string& name : exampleNames(".bas")) {
    const TokenizedProgram program = tokenizeBasic(readAll(kExamples / (name + ".bas")));
    ASSERT_TRUE(program.ok()) << name << ".bas:" << program.errorLine << ": " << program.error;
    // Compared inside EXPECT_TRUE so that a failure prints the names and not two binary programs.
    EXPECT_TRUE(program.bytes == readAll(kExamples / (name + ".prg")))
        << name << ".prg is not what " << name << ".bas tokenises to";
  }
}

TEST(Examples, EachProgramListsAsItsTextListing) {
  for (const std::string& name : exampleNames(".bas")) {
    SCOPED_TRACE(name);
    const std::string program = readAll(kExamples / (name + ".prg"));
    const std::string listing = readAll(kExamples / (name + ".txt"));
    // The first two bytes are the load address, from which loadAddressLine makes the first line
    // expected on the screen.
    ASSERT_GE(program.size(), 2u);
    ASSERT_FALSE(listing.empty());

    ScratchFolder folder;
    folder.write(name + ".prg", program);
    PipedRun run;
    run.input = name + "\nyn";  // text listing yes, HTML no
    run.directory = folder.path();
    const PipedResult result = runPiped(run);
    ASSERT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.output;

    EXPECT_EQ(folder.read(name + ".txt"), listing);
    // One unbroken block is looked for: the load line, the listing without its carriage returns,
    // and the closing prompt. Questions shown earlier lie outside it.
    const std::string screen =
        loadAddressLine(program) + "\n" + withoutCarriageReturns(listing) + "Press any key to exit.\n";
    EXPECT_NE(result.output.find(screen), std::string::npos) << result.output;
  }
}

// What each example is there to show, so that an edit cannot quietly lose it.
TEST(Examples, EachShowsWhatItIsThereFor) {
  const std::string expander = readAll(kExamples / "expander.prg");
  // Both ends are included, 18 tokens in all.
  for (unsigned token = 0xCC; token <= 0xDD; ++token) {
    EXPECT_NE(expander.find(static_cast<char>(token)), std::string::npos) << "Super Expander token " << token;
  }

  std::size_t longest = 0;
  std::istringstream lines(readAll(kExamples / "longline.txt"));
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  EXPECT_GT(longest, 255u);

  const std::string colours = readAll(kExamples / "colours.txt");
  for (const char* code :
       {"{CLR}", "{HOME}", "{RVS ON}", "{RVS OFF}", "{RED}", "{CYN}", "{DOWN}", "{LEFT}", "{F1}"}) {
    EXPECT_NE(colours.find(code), std::string::npos) << code;
  }
  const std::string graphics = readAll(kExamples / "graphics.txt");
  for (const char* code : {"{C=A}", "{^Q}", "{^+}", "{PI}", "{POUND}", "{L ARROW}", "{SYM}"}) {
    EXPECT_NE(graphics.find(code), std::string::npos) << code;
  }
}

}  // namespace

}  // namespace lumvane
