// The listing styles on the command line, run as a shell runs the program.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/program_file.h"
#include "testing/scratch_folder.h"
#include "testing/test_files.h"

namespace lumvane {

namespace {

struct ProgramRunResult {
  // Also the value for a shell that did not exit normally, so it never equals an expected exit
  // code.
  int status = -1;
  std::string out;
  std::string err;
};

// `lumvane ARGUMENTS` in `folder`, its standard output and standard error.
ProgramRunResult lumvane(const std::filesystem::path& folder, const std::string& arguments) {
  const std::filesystem::path out = folder / "stdout.bin";
  const std::filesystem::path err = folder / "stderr.bin";
  // The paths stand in single quotes and so must hold none themselves; `arguments` is left bare
  // for the shell to split at blanks. A run that hangs is ended after 20 seconds and shows as exit
  // code 124, and /dev/null gives it no input to wait for.
  const std::string command = "cd '" + folder.string() + "' && timeout 20 '" + std::string(LUMVANE_BINARY) +
                              "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() +
                              "' </dev/null";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, from which the exit code has to be taken out.
  return ProgramRunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out), readAll(err)};
}

}  // namespace

TEST(ListingStyles, ExactKeepsTheLoadLineInTheFileAndWarnsOfStaleLinks) {
  const ScratchFolder scratch;
  const std::filesystem::path folder(scratch.path());
  std::string program = programFile({{10, "\x99\"\x80\""}, {20, "A  "}}, 0x1201);
  scratch.write("good.prg", program);
  program[2] = 0x00;  // the first line's link points elsewhere
  scratch.write("stale.prg", program);

  const ProgramRunResult good = lumvane(folder, "--exact -t good.prg");
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out, "LOAD address $1201\n10 PRINT\"{$80}\"\n20 A{$20}{$20}\n");
  EXPECT_EQ(good.err, "");
  // The file has the same lines as standard output, but ends them with CR LF.
  EXPECT_EQ(readAll(folder / "good.txt"), "LOAD address $1201\r\n10 PRINT\"{$80}\"\r\n20 A{$20}{$20}\r\n");

  const ProgramRunResult stale = lumvane(folder, "--exact stale.prg");
  EXPECT_EQ(stale.status, 0) << "a warning, not a failure";
  EXPECT_EQ(stale.out, good.out);
  EXPECT_EQ(
      stale.err,
      "lumvane: stale.prg: warning: 1 stored link does not point at the next line; a program made from this "
      "listing gets links that do\n");
  EXPECT_EQ(lumvane(folder, "stale.prg").err, "") << "the ordinary listing says nothing of links";
}

TEST(ListingStyles, LowerSetGoesToBothListingsAndUnicodeToStandardOutputOnly) {
  const ScratchFolder scratch;
  const std::filesystem::path folder(scratch.path());
  scratch.write("mixed.prg", programFile({{10, "\x99\"\x0e\xc8\x45\x4c\x4c\x4f\xa1\""}}));

  const ProgramRunResult lower = lumvane(folder, "--charset=lower -t mixed.prg");
  EXPECT_EQ(lower.status, 0);
  EXPECT_EQ(lower.out, "LOAD address $1001\n10 print\"{LOWER}Hello{C=K}\"\n");
  // Without --exact the load line stays out of the file.
  EXPECT_EQ(readAll(folder / "mixed.txt"), "10 print\"{LOWER}Hello{C=K}\"\r\n");

  const ProgramRunResult unicode = lumvane(folder, "--unicode --charset=upper -t mixed.prg");
  EXPECT_EQ(unicode.status, 0);
  // The literal is split before ELLO because E is a hexadecimal digit and would be read as part of
  // the escape.
  EXPECT_EQ(unicode.out,
            "LOAD address $1001\n10 PRINT\"{LOWER}\xf0\x9f\xad\xb3"
            "ELLO\xe2\x96\x8c\"\n");
  // The second run replaced mixed.txt, and the file still has names in braces where standard
  // output has UTF-8 characters.
  EXPECT_EQ(readAll(folder / "mixed.txt"), "10 PRINT\"{LOWER}{^H}ELLO{C=K}\"\r\n");
}

TEST(ListingStyles, ExactGoesWithNeitherTheLowerSetNorUnicode) {
  const ScratchFolder scratch;
  const std::filesystem::path folder(scratch.path());
  scratch.write("a.prg", programFile({{10, "\x80"}}));
  // The first two pair --exact with a style it excludes, in either order; the third names a set
  // that does not exist.
  for (const char* arguments :
       {"--exact --unicode a.prg", "--charset=lower --exact a.prg", "--charset=middle a.prg"}) {
    const ProgramRunResult run = lumvane(folder, arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find("Try 'lumvane --help'."), std::string::npos) << arguments;
  }
}

}  // namespace lumvane
