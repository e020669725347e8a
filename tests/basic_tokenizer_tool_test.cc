// The tokenizer as a command-line tool, run as a child the way a shell runs it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/scratch_folder.h"
#include "testing/test_files.h"

namespace lumvane {

namespace {

// The command-line tool, when it has been built beside the program.
std::string toolPath() {
  return (std::filesystem::path(LUMVANE_BINARY).parent_path() / "lumvane_tokenize").string();
}

int runTool(const std::string& arguments) {
  const std::string command = "timeout 20 '" + toolPath() + "' " + arguments;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BasicTokenizerTool, WritesTheProgramOrNamesTheMistakeAndWritesNothing) {
  if (!std::filesystem::exists(toolPath())) GTEST_SKIP() << "lumvane_tokenize is not built: " << toolPath();
  const ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
  const std::string good = (folder / "good.bas").string();
  const std::string bad = (folder / "bad.bas").string();
  std::ofstream(good) << "10 PRINT \"HI\"\n";
  std::ofstream(bad) << "10 PRINT\n20 PRINT \"{CLS}\"\n";

  EXPECT_EQ(runTool("'" + good + "' '" + (folder / "good.prg").string() + "'"), 0);
  EXPECT_EQ(readAll(folder / "good.prg"),
            std::string("\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00\x00\x00", 15));

  const std::string errors = (folder / "errors.txt").string();
  EXPECT_EQ(runTool("'" + bad + "' '" + (folder / "bad.prg").string() + "' 2>'" + errors + "'"), 1);
  EXPECT_EQ(readAll(errors), bad + ":2: unknown mnemonic {CLS}\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "bad.prg"));

  EXPECT_EQ(runTool("2>/dev/null"), 2);
}

TEST(BasicTokenizerTool, ReadsAndWritesStandardStreamsTakesALoadAddressAndWarnsOfLineOrder) {
  if (!std::filesystem::exists(toolPath())) GTEST_SKIP() << "lumvane_tokenize is not built: " << toolPath();
  const ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
  const std::string listing = (folder / "listing.txt").string();
  const std::string out = (folder / "out.prg").string();
  const std::string errors = (folder / "errors.txt").string();
  std::ofstream(listing, std::ios::binary) << "LOAD address $1201\r\n20 END\r\n10 A \r\n";

  EXPECT_EQ(runTool("- - <'" + listing + "' >'" + out + "' 2>'" + errors + "'"), 0);
  EXPECT_EQ(readAll(out),
            std::string("\x01\x12\x07\x12\x14\x00\x80\x00\x0e\x12\x0a\x00\x41\x20\x00\x00\x00", 17));
  EXPECT_EQ(readAll(errors),
            "(standard input):3: warning: line 10 comes after line 20: kept in this order, as the machine "
            "would not\n");

  const std::string source = (folder / "source.bas").string();
  std::ofstream(source) << "10 END\n";
  EXPECT_EQ(runTool("--load='$0801' '" + source + "' '" + out + "'"), 0);
  EXPECT_EQ(readAll(out), std::string("\x01\x08\x07\x08\x0a\x00\x80\x00\x00\x00", 10));
  EXPECT_EQ(runTool("--load 0x1201 '" + source + "' '" + out + "'"), 0);
  EXPECT_EQ(readAll(out), std::string("\x01\x12\x07\x12\x0a\x00\x80\x00\x00\x00", 10));

  const std::string help = (folder / "help.txt").string();
  EXPECT_EQ(runTool("--help >'" + help + "'"), 0);
  EXPECT_EQ(readAll(help).rfind("Usage: lumvane_tokenize [OPTION]... IN OUT\n", 0), 0u);
  EXPECT_EQ(runTool("--version >'" + help + "'"), 0);
  EXPECT_EQ(readAll(help).rfind("lumvane_tokenize ", 0), 0u);
  EXPECT_EQ(runTool("--load=zz '" + source + "' '" + out + "' 2>'" + errors + "'"), 2);
  EXPECT_EQ(readAll(errors), "lumvane_tokenize: 'zz' is no load address\nTry 'lumvane_tokenize --help'.\n");
}

}  // namespace

}  // namespace lumvane
