// What a whole run costs, counted rather than timed: system calls, peak memory, instructions, and the
// colour changes sent to a terminal. Each count runs the built program as a child in a folder of its own.
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tables/char_tables.h"
#include "testing/listing_text.h"
#include "testing/program_generator.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "testing/screen_model.h"
#include "testing/test_files.h"

namespace lumvane {

namespace {

// The least-squares slope of instructions over program bytes.
double slopeOf(const std::vector<std::pair<double, double>>& points) {
  double meanSize = 0, meanCount = 0;
  for (const auto& [size, count] : points) {
    meanSize += size / points.size();
    meanCount += count / points.size();
  }
  double covariance = 0, variance = 0;
  for (const auto& [size, count] : points) {
    covariance += (size - meanSize) * (count - meanCount);
    variance += (size - meanSize) * (size - meanSize);
  }
  return covariance / variance;
}

constexpr long kSystemCallBudget = 100;
constexpr long kPeakMemoryBudgetKib = 8 * 1024;
constexpr long kInstructionBudget = 400000;
constexpr std::size_t kTypicalProgramSize = 3 * 1024;
constexpr int kChildTimeoutMs = 20000;

// ---------------------------------------------------------------------------------------------
// The binary and the tools.

std::uint64_t littleEndian(const std::string& bytes, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i > 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i - 1]);
  }
  return value;
}

enum class Linkage { kStatic, kDynamic, kUnknown };

// A program header of type PT_INTERP names the dynamic loader; a static binary has none.
Linkage linkageOf(const std::string& path) {
  constexpr std::uint64_t kInterpreterHeader = 3;
  const std::string elf = readAll(path);
  if (elf.size() < 64 ||
      elf.compare(0, 4,
                  "\x7f"
                  "ELF") != 0 ||
      elf[4] != 2 || elf[5] != 1) {
    return Linkage::kUnknown;  // only 64-bit little-endian files are read here
  }
  const std::uint64_t tableOffset = littleEndian(elf, 0x20, 8);
  const std::uint64_t entrySize = littleEndian(elf, 0x36, 2);
  const std::uint64_t entryCount = littleEndian(elf, 0x38, 2);
  if (entrySize < 4 || tableOffset + entrySize * entryCount > elf.size()) return Linkage::kUnknown;
  for (std::uint64_t i = 0; i < entryCount; ++i) {
    if (littleEndian(elf, tableOffset + i * entrySize, 4) == kInterpreterHeader) return Linkage::kDynamic;
  }
  return Linkage::kStatic;
}

std::optional<std::string> findTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Why counts made on this binary would say nothing about the program as shipped; empty when they would.
std::string reasonNotToCount() {
  switch (linkageOf(LUMVANE_BINARY)) {
    case Linkage::kStatic:
      return "";
    case Linkage::kDynamic:
      return std::string(LUMVANE_BINARY) +
             " is linked dynamically (a sanitizer build?), so its counts are meaningless";
    case Linkage::kUnknown:
      break;
  }
  return std::string(LUMVANE_BINARY) + " is not a 64-bit little-endian ELF file";
}

#define SKIP_UNLESS_COUNTABLE()                                   \
  if (const std::string why = reasonNotToCount(); !why.empty()) { \
    GTEST_SKIP() << why;                                          \
  }

#define REQUIRE_TOOL(variable, name)                          \
  const std::optional<std::string> variable = findTool(name); \
  if (!variable) GTEST_SKIP() << name " is not installed; this count needs it"

// The peak resident size of a live process: counts the new image only, unlike ru_maxrss of a forked
// child, which keeps the peak of the process it was forked from.
long peakResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// glibc's start-up reads every environment variable, some 500 instructions each, so the instructions
// are counted in the environment of a typical login shell rather than in whatever the runner carries.
const std::vector<std::string> kLoginEnvironment = {
    "HOME=/home/user",     "LANG=C.UTF-8",      "LOGNAME=user",
    "MAIL=/var/mail/user", "OLDPWD=/home/user", "PATH=/usr/local/bin:/usr/bin:/bin",
    "PWD=/home/user",      "SHELL=/bin/bash",   "SHLVL=1",
    "TERM=xterm-256color", "USER=user",         "_=/usr/bin/lumvane",
};

// A stream-mode run in `folder`: `input` on standard input, the output collected from pipes.
PipedRun pipedRunIn(const ScratchFolder& folder, const std::string& input) {
  PipedRun run;
  run.input = input;
  run.directory = folder.path();
  run.timeoutMs = kChildTimeoutMs;
  return run;
}

// The number in the "total" line of an `strace -c` summary.
long totalSystemCalls(const std::string& summary) {
  std::istringstream lines(summary);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string word; words >> word;) columns.push_back(word);
    // % time, seconds, usecs/call, calls, [errors,] "total"
    if (columns.size() >= 5 && columns.back() == "total") return std::strtol(columns[3].c_str(), nullptr, 10);
  }
  return -1;
}

// The instruction count that callgrind writes as "summary:" (or "totals:") into its output file.
long instructionCount(const std::string& profile) {
  for (const char* key : {"\nsummary:", "\ntotals:"}) {
    const std::size_t at = profile.find(key);
    if (at != std::string::npos) return std::strtol(profile.c_str() + at + std::strlen(key), nullptr, 10);
  }
  return -1;
}

const char kPageEnd[] = "</BODY></HTML>\r\n";

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---------------------------------------------------------------------------------------------
// Stream mode: standard input and output are pipes.

TEST(RunBudget, LargestProgramWithBothListingsTakesFewSystemCalls) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(strace, "strace");
  ScratchFolder folder;
  folder.write("prog.prg", generateProgram(11, kMaxProgramSize));

  const std::string summary = folder.pathOf("strace.txt");
  PipedRun run = pipedRunIn(folder, "prog\nyyn");
  run.launcher = {*strace, "-f", "-c", "-o", summary};
  const PipedResult result = runPiped(run);
  ASSERT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.output;
  // The run really listed the program into both files.
  EXPECT_NE(result.output.find("Press any key to exit."), std::string::npos) << result.output;
  EXPECT_GT(folder.read("prog.txt").size(), kMaxProgramSize);
  EXPECT_TRUE(endsWith(folder.read("prog.htm"), kPageEnd));

  const std::string counts = readAll(summary);
  const long calls = totalSystemCalls(counts);
  ASSERT_GT(calls, 0) << "no total in the strace summary:\n" << counts;
  EXPECT_LE(calls, kSystemCallBudget) << counts;
  RecordProperty("system_calls", static_cast<int>(calls));
  std::cout << "[ figures  ] system calls, 32767-byte program, both listings: " << calls << "\n";
}

TEST(RunBudget, LargestProgramWithBothListingsStaysWithinEightMebibytes) {
  SKIP_UNLESS_COUNTABLE();
  // A program of ordinary lines; and one line of the longest entries there are, images named with a
  // long path each of whose bytes the page writes as three, which once made room for the whole line.
  std::string oneLine("\x01\x10\x10\x10\x0a\x00\x99\x22", 8);
  oneLine.resize(kMaxProgramSize - 3, '\x93');
  oneLine.append(3, '\0');  // the end byte and the end link
  struct Case {
    const char* what;
    std::string program;
    std::string answers;
  };
  const Case cases[] = {
      {"ordinary lines, both listings", generateProgram(12, kMaxProgramSize), "yyn"},
      {"one line of images with a 250-byte path", oneLine, "yyy" + std::string(250, '%') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    folder.write("prog.prg", c.program);
    // Standard input stays open until the closing prompt, where every listing byte has been written
    // and the process still lives to be measured.
    long peakKib = -1;
    PipedRun run = pipedRunIn(folder, "prog\n" + c.answers);
    run.holdInputUntil = "Press any key to exit.";
    run.whileHeld = [&peakKib](pid_t pid) { peakKib = peakResidentKib(pid); };
    const PipedResult result = runPiped(run);
    ASSERT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.output;
    EXPECT_TRUE(endsWith(folder.read("prog.htm"), kPageEnd));
    ASSERT_GT(peakKib, 0) << "the peak memory could not be read at the closing prompt";
    EXPECT_LE(peakKib, kPeakMemoryBudgetKib);
    std::cout << "[ figures  ] peak resident memory, 32767-byte program, " << c.what << ": " << peakKib
              << " KiB\n";
  }
}

TEST(RunBudget, TypicalProgramWithTextListingRunsInFewInstructions) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(valgrind, "valgrind");
  ScratchFolder folder;
  folder.write("prog.prg", generateProgram(13, kTypicalProgramSize));

  const std::string profile = folder.pathOf("callgrind.out");
  PipedRun run = pipedRunIn(folder, "prog\nyn");
  run.launcher = {*valgrind, "--tool=callgrind", "--callgrind-out-file=" + profile};
  run.environment = kLoginEnvironment;
  const PipedResult result = runPiped(run);
  ASSERT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.output;
  EXPECT_GT(folder.read("prog.txt").size(), kTypicalProgramSize);
  EXPECT_FALSE(folder.exists("prog.htm")) << "no HTML listing was asked for";

  const long instructions = instructionCount(readAll(profile));
  ASSERT_GT(instructions, 0) << "no instruction count in " << profile;
  EXPECT_LE(instructions, kInstructionBudget);
  RecordProperty("instructions", static_cast<int>(instructions));
  std::cout << "[ figures  ] instructions, 3 KiB program, text listing: " << instructions << "\n";
}

// Instructions per program byte, the slope of the whole run's count over programs of 1, 4, 16 and 32
// KiB, and the whole run of a program that is only its load address and the end link.
constexpr double kTextSlopeLimit = 36;
constexpr double kBothFilesSlopeLimit = 55;
constexpr long kLoadOnlyLimit = 35000;
constexpr long kLoadOnlyPageLimit = 40000;
constexpr long kLoadOnlyPicturesLimit = 45000;

// The instructions of one whole run in stream mode, in the environment of `env -i PATH=/usr/bin:/bin`.
long countRun(const std::string& valgrind, const std::string& program, const std::string& answers) {
  ScratchFolder folder;
  folder.write("prog.prg", program);
  const std::string profile = folder.pathOf("callgrind.out");
  PipedRun run = pipedRunIn(folder, "prog\n" + answers);
  run.launcher = {valgrind, "--tool=callgrind", "--callgrind-out-file=" + profile};
  run.environment = std::vector<std::string>{"PATH=/usr/bin:/bin"};
  const PipedResult result = runPiped(run);
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.output;
  EXPECT_NE(result.output.find("Press any key to exit."), std::string::npos) << result.output;
  return instructionCount(readAll(profile));
}

TEST(RunBudget, InstructionsPerProgramByteAndForAnEmptyProgramStayWithinTheLimits) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(valgrind, "valgrind");
  struct Fixed {
    const char* what;
    const char* answers;
    long limit;
  };
  // The page's entries, pictures and all, are made when the program is compiled, not on each run.
  for (const Fixed& c :
       {Fixed{"text listing", "yn", kLoadOnlyLimit}, Fixed{"page", "nyn", kLoadOnlyPageLimit},
        Fixed{"page with pictures", "nyyimages/\n", kLoadOnlyPicturesLimit}}) {
    SCOPED_TRACE(c.what);
    const long loadOnly = countRun(*valgrind, std::string("\x01\x10\x00\x00", 4), c.answers);
    ASSERT_GT(loadOnly, 0);
    EXPECT_LE(loadOnly, c.limit);
    std::cout << "[ figures  ] instructions, whole run, load address and end link only, " << c.what << ": "
              << loadOnly << "\n";
  }

  struct Case {
    const char* what;
    const char* answers;
    double limit;
  };
  for (const Case& c : {Case{"text listing", "yn", kTextSlopeLimit},
                        Case{"both listing files", "yyn", kBothFilesSlopeLimit}}) {
    SCOPED_TRACE(c.what);
    // Least squares over the four sizes.
    std::vector<std::pair<double, double>> points;
    for (const std::size_t size :
         {std::size_t{1024}, std::size_t{4096}, std::size_t{16384}, kMaxProgramSize}) {
      const long count = countRun(*valgrind, generateProgram(31, size), c.answers);
      ASSERT_GT(count, 0);
      points.emplace_back(static_cast<double>(size), static_cast<double>(count));
    }
    const double slope = slopeOf(points);
    EXPECT_LE(slope, c.limit);
    std::cout << "[ figures  ] instructions per program byte, " << c.what << ": " << slope << "\n";
  }
}

// ---------------------------------------------------------------------------------------------
// Terminal mode: the program runs in a pseudo-terminal of its own.

constexpr int kSetUpAndResetChanges = 2;

// One character shown, with the colour index it is meant to have.
struct Shown {
  char character;
  int color;
};

// The listing's visible characters as the walk colours them: line numbers blue, keyword tokens red
// outside quotes, quotes and all inside them green, everything else bright white.
std::vector<Shown> expectedListing(const std::string& program) {
  const CharTables& tables = charTables();
  std::vector<Shown> shown;
  auto show = [&shown](std::string_view text, int color) {
    for (char c : text) shown.push_back({c, color});
  };
  auto byteAt = [&program](std::size_t at) -> unsigned {
    return at < program.size() ? static_cast<unsigned char>(program[at]) : 0;
  };
  show(loadAddressLine(program), 15);
  std::size_t at = 2;
  for (std::size_t lines = 0; lines < program.size(); ++lines) {
    const unsigned link = byteAt(at) | byteAt(at + 1) << 8;
    if (link == 0) break;
    show(std::to_string(byteAt(at + 2) | byteAt(at + 3) << 8) + " ", 1);
    at += 4;
    bool inQuote = false;
    for (; byteAt(at) != 0; ++at) {
      const auto code = static_cast<std::uint8_t>(byteAt(at));
      if (code == '"') {
        show("\"", 2);
        inQuote = !inQuote;
      } else if (inQuote) {
        show(tables.textEntry(code, true), 2);
      } else {
        show(tables.textEntry(code, false), tables.isKeyword(code) ? 4 : 15);
      }
    }
    ++at;
  }
  return shown;
}

bool visible(char c) { return c != ' ' && static_cast<unsigned char>(c) > 0x20; }

std::vector<Shown> visibleOnly(const std::vector<Shown>& shown) {
  std::vector<Shown> result;
  for (const Shown& s : shown) {
    if (visible(s.character)) result.push_back(s);
  }
  return result;
}

// Colour changes along `colors`, starting from the colour in force before the first.
int changesAlong(const std::vector<Shown>& shown, int startColor) {
  int changes = 0;
  int color = startColor;
  for (const Shown& s : shown) {
    if (s.color != color) ++changes;
    color = s.color;
  }
  return changes;
}

// The parameters of the SGR sequences that the program sends: the colours it uses, the set-up's bright
// white on black, and the reset.
bool knownSgr(const std::string& parameters) {
  for (const char* known : {"34", "32", "31", "97", "40;97", "0"}) {
    if (parameters == known) return true;
  }
  return false;
}

// The parameters of every SGR sequence in `bytes`, in order.
std::vector<std::string> sgrParameters(const std::string& bytes) {
  std::vector<std::string> sequences;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x40) ++end;
    if (end < bytes.size() && bytes[end] == 'm') sequences.push_back(bytes.substr(at + 2, end - at - 2));
  }
  return sequences;
}

// The visible characters on the screen, row by row, each with the colour it is shown in.
std::vector<Shown> shownOn(const ScreenModel& screen) {
  std::vector<Shown> shown;
  for (int row = 0; row < screen.rowCount(); ++row) {
    for (int column = 0; column < screen.width(); ++column) {
      const ScreenModel::Cell cell = screen.cell(row, column);
      if (cell.character.empty()) continue;
      // Nothing outside ASCII is sent, so anything else shows as a character that no listing holds.
      const char c = cell.character.size() == 1 ? cell.character[0] : '\x7f';
      if (visible(c)) shown.push_back({c, cell.color});
    }
  }
  return shown;
}

// The program on a pseudo-terminal of 80 by 30 in `folder`, behind `launcher` when one is given.
PtyOptions terminalIn(const ScratchFolder& folder, std::vector<std::string> launcher = {}) {
  PtyOptions options;
  options.term = "xterm";
  options.directory = folder.path();
  options.launcher = std::move(launcher);
  return options;
}

// Types each answer once the screen shows its prompt, then waits for the end.
ChildStatus answerInTerminal(PtySession& session,
                             const std::vector<std::pair<std::string, std::string>>& promptsAndAnswers) {
  for (const auto& [prompt, answer] : promptsAndAnswers) {
    if (!session.waitFor(prompt, kChildTimeoutMs)) break;
    session.send(answer);
  }
  return session.waitExit(kChildTimeoutMs);
}

const std::vector<std::pair<std::string, std::string>> kListingOnly = {
    {"Enter .PRG file name", "prog\r"},
    {"Text output file", "n"},
    {"HTML output file", "n"},
    {"Press any key to exit.", "x"},
};

TEST(TerminalBudget, ColourChangesMatchTheListingsColourRuns) {
  ScratchFolder folder;
  for (std::uint32_t seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    const std::string program = generateProgram(seed, 2500);
    folder.write("prog.prg", program);
    PtySession session(terminalIn(folder));
    const ChildStatus status = answerInTerminal(session, kListingOnly);
    ASSERT_TRUE(status.exitedWith(0)) << status << "\n" << session.output();
    const std::vector<std::string> sgr = sgrParameters(session.output());
    for (const std::string& parameters : sgr) EXPECT_TRUE(knownSgr(parameters)) << "SGR " << parameters;

    const std::vector<Shown> listing = visibleOnly(expectedListing(program));
    ASSERT_GT(listing.size(), program.size() / 2);
    int runs = 0;
    for (std::size_t i = 0; i < listing.size(); ++i)
      runs += (i == 0 || listing[i].color != listing[i - 1].color);
    const int sgrCount = static_cast<int>(sgr.size());
    EXPECT_LE(sgrCount, runs + kSetUpAndResetChanges);
    std::cout << "[ figures  ] seed " << seed << ": " << sgrCount << " SGR sequences for " << runs
              << " colour runs in the listing (" << listing.size() << " visible characters)\n";
    if (!ScreenModel::available()) continue;

    // The listing on the screen lies between the last answer's echo and the closing prompt.
    ScreenModel screen(80, 30);
    screen.feed(session.output());
    EXPECT_TRUE(screen.faults().empty()) << ::testing::PrintToString(screen.faults());
    const std::vector<Shown> shown = shownOn(screen);
    std::string screenText;
    for (const Shown& s : shown) screenText += s.character;
    const std::size_t start = screenText.find("LOADaddress$");
    ASSERT_NE(start, std::string::npos) << screenText;
    std::string expectedText;
    for (const Shown& s : listing) expectedText += s.character;
    ASSERT_EQ(screenText.substr(start), expectedText + "Pressanykeytoexit.");
    for (std::size_t i = 0; i < listing.size(); ++i) {
      ASSERT_EQ(shown[start + i].color, listing[i].color)
          << "character " << i << " '" << listing[i].character << "' of the listing";
    }

    // The dialogue before and the closing prompt after are bright white, the colour in force after
    // set-up, so every change beyond set-up and reset is one between two runs of the listing, and the
    // last brings back bright white for the closing prompt.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i < start || i >= start + listing.size()) {
        ASSERT_EQ(shown[i].color, 15) << "dialogue character '" << shown[i].character << "'";
      }
    }
    std::vector<Shown> wholeRun(shown.begin(), shown.begin() + static_cast<long>(start));
    wholeRun.insert(wholeRun.end(), listing.begin(), listing.end());
    wholeRun.push_back({'P', 15});
    EXPECT_EQ(sgrCount, changesAlong(wholeRun, 15) + kSetUpAndResetChanges);
  }
  SKIP_WITHOUT_SCREEN_MODEL();
}

TEST(TerminalBudget, ListingReachesTheTerminalInFewWrites) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(strace, "strace");
  ScratchFolder folder;
  folder.write("prog.prg", generateProgram(23, kMaxProgramSize));
  const std::string trace = folder.pathOf("writes.txt");
  // Strings long enough for a whole screen buffer, so that the prompts can be found in them.
  PtySession session(terminalIn(folder, {*strace, "-e", "trace=write", "-s", "70000", "-o", trace}));
  const ChildStatus status = answerInTerminal(session, kListingOnly);
  ASSERT_TRUE(status.exitedWith(0)) << status;

  // The listing goes out after the last question has been shown and before the closing prompt is.
  std::istringstream lines(readAll(trace));
  int screenWrites = 0;
  int lastQuestion = -1;
  int closingPrompt = -1;
  std::size_t listingBytes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("write(1, ", 0) != 0) continue;
    if (lastQuestion < 0 && line.find("HTML output file") != std::string::npos) lastQuestion = screenWrites;
    if (lastQuestion >= 0 && closingPrompt < 0) {
      const std::size_t result = line.rfind("= ");
      if (result != std::string::npos && screenWrites > lastQuestion) {
        listingBytes += std::strtoul(line.c_str() + result + 2, nullptr, 10);
      }
      if (line.find("Press any key to exit.") != std::string::npos) closingPrompt = screenWrites;
    }
    ++screenWrites;
  }
  ASSERT_GE(lastQuestion, 0) << "no write showed the last question";
  ASSERT_GT(closingPrompt, lastQuestion) << "no write showed the closing prompt";
  EXPECT_GT(listingBytes, kMaxProgramSize);
  // A full buffer is written as it fills; the rest goes with the closing prompt.
  const int listingWrites = closingPrompt - lastQuestion;
  const std::size_t bufferSize = 64 * 1024;
  EXPECT_LE(static_cast<std::size_t>(listingWrites), listingBytes / bufferSize + 1)
      << listingBytes << " bytes";
  std::cout << "[ figures  ] terminal writes for the listing of a 32767-byte program: " << listingWrites
            << " for " << listingBytes << " bytes; " << screenWrites << " writes in the whole run\n";
}

// ---------------------------------------------------------------------------------------------
// The command line: standard output a pipe, each run counted whole.

// The instructions of one whole command-line run in `folder`, in the environment of
// `env -i PATH=/usr/bin:/bin`.
long countCommandLine(const std::string& valgrind, const ScratchFolder& folder,
                      const std::vector<std::string>& arguments) {
  const std::string profile = folder.pathOf("callgrind.out");
  PipedRun run;
  run.directory = folder.path();
  run.timeoutMs = 120000;
  run.launcher = {valgrind, "--tool=callgrind", "--callgrind-out-file=" + profile};
  run.command = {LUMVANE_BINARY};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  run.environment = std::vector<std::string>{"PATH=/usr/bin:/bin"};
  const PipedResult result = runPiped(run);
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
  const long count = instructionCount(readAll(profile));
  std::filesystem::remove(profile);
  return count;
}

TEST(CommandLineBudget, OneProgramCostsNoMoreThanTheDialoguesLimits) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(valgrind, "valgrind");
  {
    ScratchFolder folder;
    folder.write("prog.prg", std::string("\x01\x10\x00\x00", 4));
    const long loadOnly = countCommandLine(*valgrind, folder, {"-t", "prog.prg"});
    ASSERT_GT(loadOnly, 0);
    EXPECT_LE(loadOnly, kLoadOnlyLimit);
    std::cout << "[ figures  ] instructions, command line, load address and end link only, text listing: "
              << loadOnly << "\n";
  }
  std::vector<std::pair<double, double>> points;
  for (const std::size_t size : {std::size_t{1024}, std::size_t{4096}, std::size_t{16384}, kMaxProgramSize}) {
    ScratchFolder folder;
    folder.write("prog.prg", generateProgram(31, size));
    const long count = countCommandLine(*valgrind, folder, {"-t", "prog.prg"});
    ASSERT_GT(count, 0);
    points.emplace_back(static_cast<double>(size), static_cast<double>(count));
  }
  const double slope = slopeOf(points);
  EXPECT_LE(slope, kTextSlopeLimit);
  std::cout << "[ figures  ] instructions per program byte, command line, text listing and standard output: "
            << slope << "\n";
}

// Many small programs listed in one process against a dialogue run for each. The dialogue's runs are
// counted for a sample and the rest taken as their mean.
constexpr std::size_t kBatchPrograms = 1000;
constexpr std::size_t kDialogueSample = 8;
// The part of the dialogue runs' instructions that the batch may take (0.18 as it stands, 8,100
// instructions a program, since a quiet batch's text goes straight into the file's buffer; 0.29,
// 12,750 a program, through the listings; 0.32, 14,300 a program, when each program also made its own
// files, buffers, bytes and names; 0.36 when each made its own walk room).
constexpr double kBatchShareLimit = 0.2;

TEST(CommandLineBudget, ABatchOfSmallProgramsCostsAFractionOfADialogueRunForEach) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(valgrind, "valgrind");
  ScratchFolder folder;
  std::vector<std::string> arguments{"-t", "-q"};
  std::vector<std::string> programs;
  // 100 to 900 bytes, as the small programs of a collection are.
  for (std::size_t i = 0; i < kBatchPrograms; ++i) {
    const std::string name = "p" + std::to_string(i);
    folder.write(name + ".prg",
                 generateProgram(static_cast<std::uint32_t>(100 + i % 50), 100 + (i % 50) * 16));
    arguments.push_back(name + ".prg");
  }
  const long batch = countCommandLine(*valgrind, folder, arguments);
  ASSERT_GT(batch, 0);
  EXPECT_TRUE(endsWith(folder.read("p999.txt"), "\r\n"));

  double dialogueSum = 0;
  for (std::size_t i = 0; i < kDialogueSample; ++i) {
    const std::size_t which = i * (50 / kDialogueSample);
    const long count =
        countRun(*valgrind, generateProgram(static_cast<std::uint32_t>(100 + which), 100 + which * 16), "yn");
    ASSERT_GT(count, 0);
    dialogueSum += static_cast<double>(count);
  }
  const double dialogues = dialogueSum / kDialogueSample * kBatchPrograms;
  const double share = static_cast<double>(batch) / dialogues;
  EXPECT_LE(share, kBatchShareLimit);
  std::cout << "[ figures  ] instructions, " << kBatchPrograms
            << " small programs with -t -q in one process: " << batch << " ("
            << batch / static_cast<long>(kBatchPrograms) << " a program), against about "
            << static_cast<long>(dialogues) << " for a dialogue run each: " << share << " of it\n";
}

// The same listing of a 32 KB program with no files costs at most this many times the instructions on
// a terminal that it costs on a plain stream (1.95 as it stands; 2.12 before the walk kept the ends as
// offsets, the copy kept its lines in room of its own, a line's runs were written after one colour
// check and its line end went in with it; 2.28 before the screen copy kept its lines in room made
// once, the listing asked whether a key may wait before polling, and a line was written row by row;
// 2.46 before the walk kept where each byte's text ends for a screen that takes pieces, 5.5 when each
// piece was written on its own; the aim is 1.5); and the keyboard is asked at most this often
// meanwhile (3 as it stands, once a line before).
constexpr double kTerminalRatioLimit = 2.0;
constexpr int kListingWaitLimit = 20;

TEST(TerminalBudget, ListingOnATerminalCostsAtMostTwiceTheSameOnAStream) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(valgrind, "valgrind");
  const std::string program = generateProgram(24, kMaxProgramSize);
  const long stream = countRun(*valgrind, program, "nn");
  ASSERT_GT(stream, 0);

  ScratchFolder folder;
  folder.write("prog.prg", program);
  const std::string profile = folder.pathOf("callgrind.out");
  // In the same environment as the stream's count, the terminal's type added.
  PtySession session(terminalIn(folder, {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "TERM=xterm", *valgrind,
                                         "--tool=callgrind", "--callgrind-out-file=" + profile}));
  const ChildStatus status = answerInTerminal(session, kListingOnly);
  ASSERT_TRUE(status.exitedWith(0)) << status;
  const long terminal = instructionCount(readAll(profile));
  ASSERT_GT(terminal, 0) << "no instruction count in " << profile;
  const double ratio = static_cast<double>(terminal) / static_cast<double>(stream);
  EXPECT_LE(ratio, kTerminalRatioLimit)
      << terminal << " instructions on a terminal, " << stream << " on a stream";
  std::cout << "[ figures  ] instructions, 32767-byte program, no files: " << terminal << " on a terminal, "
            << stream << " on a stream, " << ratio << " times\n";
}

TEST(TerminalBudget, ListingAsksTheKeyboardSeldom) {
  SKIP_UNLESS_COUNTABLE();
  REQUIRE_TOOL(strace, "strace");
  ScratchFolder folder;
  folder.write("prog.prg", generateProgram(25, kMaxProgramSize));
  const std::string trace = folder.pathOf("waits.txt");
  PtySession session(terminalIn(
      folder, {*strace, "-e", "trace=write,poll,ppoll,select,pselect6", "-s", "70000", "-o", trace}));
  const ChildStatus status = answerInTerminal(session, kListingOnly);
  ASSERT_TRUE(status.exitedWith(0)) << status;

  // The listing runs from the write that shows the last question to the one that shows the closing prompt.
  std::istringstream lines(readAll(trace));
  bool listing = false;
  bool listed = false;
  int waits = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("write(1, ", 0) == 0) {
      if (!listing && !listed && line.find("HTML output file") != std::string::npos) listing = true;
      if (listing && line.find("Press any key to exit.") != std::string::npos) {
        listing = false;
        listed = true;
      }
    } else if (listing && line.find("poll(") != std::string::npos) {
      ++waits;
    }
  }
  ASSERT_TRUE(listed) << "no write showed the closing prompt after the last question";
  EXPECT_LE(waits, kListingWaitLimit);
  std::cout << "[ figures  ] keyboard waits while a 32767-byte program is listed on a terminal: " << waits
            << "\n";
}

}  // namespace

}  // namespace lumvane
