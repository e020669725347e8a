// The exact listing of real programs, through a pipe into the tokenizer, gives each program back.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/scratch_folder.h"
#include "testing/test_files.h"

namespace lumvane {

namespace {

std::string toolPath() {
  return (std::filesystem::path(LUMVANE_BINARY).parent_path() / "lumvane_tokenize").string();
}

// The public corpus beside the repository, when it is there.
std::filesystem::path corpusFolder() {
  return std::filesystem::path(LUMVANE_SOURCE_DIR) / ".." / "shared" / "corpus";
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `lumvane --exact program | lumvane_tokenize - rebuilt`, and what it said on standard error.
int roundTrip(const std::filesystem::path& program, const std::filesystem::path& rebuilt,
              const std::filesystem::path& errors) {
  const std::string command = "timeout 20 " + quoted(LUMVANE_BINARY) + " --exact " +
                              quoted(program.string()) + " 2>" + quoted(errors.string()) + " | timeout 20 " +
                              quoted(toolPath()) + " - " + quoted(rebuilt.string()) + " 2>>" +
                              quoted(errors.string());
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::filesystem::path> programsUnder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".prg") programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  return programs;
}

void expectRoundTrips(const std::vector<std::filesystem::path>& programs) {
  const ScratchFolder scratch;
  const std::filesystem::path rebuilt = std::filesystem::path(scratch.path()) / "rebuilt.prg";
  const std::filesystem::path errors = std::filesystem::path(scratch.path()) / "errors.txt";
  for (const std::filesystem::path& program : programs) {
    SCOPED_TRACE(program.string());
    std::filesystem::remove(rebuilt);
    ASSERT_EQ(roundTrip(program, rebuilt, errors), 0) << readAll(errors);
    const std::string original = readAll(program);
    const std::string made = readAll(rebuilt);
    // The program up to its end link; what a file holds after it is no part of the program.
    ASSERT_LE(made.size(), original.size());
    EXPECT_TRUE(original.compare(0, made.size(), made) == 0) << "the rebuilt program differs";
    // Only warnings, such as that of a line number that does not rise, which real programs have.
    std::istringstream said(readAll(errors));
    for (std::string line; std::getline(said, line);)
      EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
  }
}

}  // namespace

TEST(ExactRoundTrip, ExamplesComeBackThroughBothPrograms) {
  if (!std::filesystem::exists(toolPath())) GTEST_SKIP() << "lumvane_tokenize is not built: " << toolPath();
  expectRoundTrips(programsUnder(examplesFolder()));
}

TEST(ExactRoundTrip, CorpusProgramsComeBackThroughBothPrograms) {
  if (!std::filesystem::exists(toolPath())) GTEST_SKIP() << "lumvane_tokenize is not built: " << toolPath();
  if (!std::filesystem::is_directory(corpusFolder()))
    GTEST_SKIP() << "no corpus of real programs at " << corpusFolder().string();
  const std::vector<std::filesystem::path> programs = programsUnder(corpusFolder());
  EXPECT_FALSE(programs.empty());
  expectRoundTrips(programs);
}

}  // namespace lumvane
