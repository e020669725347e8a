// The built program run from the command line, checked against what its dialogue writes for the same
// answers, and in the places a command line plugs into: git's textconv, less's LESSOPEN, find -exec.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_file.h"
#include "testing/program_generator.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "testing/test_files.h"

namespace lumvane {

namespace {

// Runs the built program as a child process and checks its exit status, its two output streams and
// the files it leaves. A test makes a scratch folder, writes programs into it, starts the child
// with that folder as its working directory, and then reads the folder back. The expected text
// comes from a second run through the dialogue, from the stored examples, or from literals in the
// test. Piped runs show what a script sees; runs on a pseudo-terminal cover colours, the progress
// line and less. The constants are shared and not changed, so the tests can run in any order.
const std::filesystem::path& kExamples = examplesFolder();

// 10 PRINT "HI" / 20 GOTO 10 / 30 PRINT"{C=K}" / 40 A=B<C AND D>E&F
const std::string kProgram = programFile({
    {10, "\x99 \"HI\""},
    {20, "\x89 10"},
    {30, "\x99\"\xa1\""},
    {40,
     "A\xb2"
     "B\xb3"
     "C \xaf D\xb1"
     "E&F"},
});

// The path of the binary goes first and each argument stays a word of its own, so an option such
// as --graphics=my pics/"<&> needs no quoting.
std::vector<std::string> command(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{LUMVANE_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// Relative names in the arguments are resolved in the scratch folder, because the child starts
// there. Without an input the child is given the empty string, not the terminal of whoever runs
// the tests.
PipedResult runIn(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                  const std::string& input = "") {
  PipedRun run;
  run.command = command(arguments);
  run.directory = folder.path();
  run.input = input;
  return runPiped(run);
}

// The dialogue in stream mode, given `answers` after the file name.
PipedResult dialogueIn(const ScratchFolder& folder, const std::string& name, const std::string& answers) {
  // The command is left at PipedRun's default: unlike runIn, this run gets no arguments of its
  // own.
  PipedRun run;
  run.directory = folder.path();
  // The file name is a line, but the yes and no answers are single letters with no line end: game
  // with "yn" is sent as "game\nyn". An answer that is text brings its own "\n".
  run.input = name + "\n" + answers;
  return runPiped(run);
}

// Drops a CR only where an LF follows, so "5 END\r\n" becomes "5 END\n". A CR standing alone, or
// as the last character, is kept and would show up as a difference.
std::string withLfEnds(const std::string& text) {
  std::string lines;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The length is tested before the next character is read, so a CR at the very end is copied
    // and not looked past.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
    lines += text[at];
  }
  return lines;
}

// Builds the line that standard output has ahead of a listing, from the first two bytes of the
// program. The program must have at least those two.
std::string loadLineOf(const std::string& program) {
  constexpr char kHex[] = "0123456789ABCDEF";
  // Low byte first: 0x01 0x10 gives 1 + 256 * 16 = 4097, which is $1001. The casts keep bytes from
  // 0x80 up from turning negative where char is signed.
  const unsigned address =
      static_cast<unsigned char>(program[0]) + 256u * static_cast<unsigned char>(program[1]);
  std::string line = "LOAD address $";
  // Four digits from the highest down, with shifts of 12, 8, 4 and 0, so leading zeros stay:
  // 0x0401 is written as $0401.
  for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(address >> shift) & 0xF];
  return line + "\n";
}

// One request said in two ways: as options, and as the keys that ask for the same files in the
// dialogue.
struct Answers {
  // Without -q and the file name, which the test adds after them.
  std::vector<std::string> options;
  std::string dialogue;  // the answers after the file name that ask for the same files
};

// The answers are text listing, then page, then graphics, and the third is given only when the
// page was a yes: "yn" stops after two. A yes to graphics is followed by a line of text, empty for
// a plain -g. -g alone is matched with a yes for the page, so it asks for the page too.
const Answers kAnswerSets[] = {
    {{"-t"}, "yn"},
    {{"-p"},
     "ny"
     "n"},
    {{"-t", "-p"}, "yyn"},
    {{"-tg"}, "yyy\n"},
    {{"-g", "--graphics=my pics/\"<&>"}, "nyymy pics/\"<&>\n"},
};

// Each program is listed once for each set of answers, by the dialogue and by the command line, in
// two separate folders so that neither run can meet the other's files.
TEST(CommandLine, ListingFilesAreTheDialoguesByteForByte) {
  std::vector<std::pair<std::string, std::string>> programs{
      {"fixture", kProgram}, {"generated", generateProgram(7, 6000)}, {"a&b <c>", kProgram}};
  // The three programs above do not depend on the examples folder: one small, one generated, and
  // one whose name has a space and characters that HTML must escape.
  for (const std::string& name : exampleNames(".prg"))
    programs.emplace_back(name, readAll(kExamples / (name + ".prg")));
  for (const auto& [name, program] : programs) {
    for (const Answers& answers : kAnswerSets) {
      SCOPED_TRACE(name + " " + ::testing::PrintToString(answers.options));
      ScratchFolder byDialogue;
      byDialogue.write(name + ".prg", program);
      const PipedResult dialogue = dialogueIn(byDialogue, "\"" + name + "\"", answers.dialogue);
      // Without a good dialogue run there is nothing to compare with, so the test stops here
      // instead of reporting differences that mean nothing.
      ASSERT_TRUE(dialogue.status.exitedWith(0)) << dialogue.status << dialogue.output << dialogue.errors;

      ScratchFolder byCommandLine;
      byCommandLine.write(name + ".prg", program);
      std::vector<std::string> arguments = answers.options;
      // -q silences the listing on standard output, which is why both streams are expected to be
      // empty below.
      arguments.push_back("-q");
      arguments.push_back(name);
      const PipedResult result = runIn(byCommandLine, arguments);
      ASSERT_TRUE(result.status.exitedWith(0)) << result.status << result.errors;
      EXPECT_EQ("", result.output);
      EXPECT_EQ("", result.errors);
      // Comparing the names catches a file that was not asked for, such as a page written under -t
      // alone.
      EXPECT_EQ(byDialogue.names(), byCommandLine.names());
      for (const char* extension : {".txt", ".htm"}) {
        // Compared inside EXPECT_TRUE, so that a failure prints the extension and not two whole
        // listings.
        EXPECT_TRUE(byDialogue.read(name + extension) == byCommandLine.read(name + extension)) << extension;
      }
    }
  }
}

// The two places a listing goes to differ: the file has CR LF ends and no load line, while
// standard output has LF ends and starts with the load line. Both are held against the stored
// example text.
TEST(CommandLine, StandardOutputIsTheLoadLineAndTheTextListingWithLfEnds) {
  for (const std::string& name : exampleNames(".prg")) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    const std::string program = readAll(kExamples / (name + ".prg"));
    folder.write(name + ".prg", program);
    // The name is given with its extension here, and the listing file is still name.txt, not
    // name.prg.txt.
    const PipedResult result = runIn(folder, {"--color=never", "-t", name + ".prg"});
    ASSERT_TRUE(result.status.exitedWith(0)) << result.status << result.errors;
    EXPECT_EQ(loadLineOf(program) + withLfEnds(readAll(kExamples / (name + ".txt"))), result.output);
    EXPECT_EQ(readAll(kExamples / (name + ".txt")), folder.read(name + ".txt"));
  }
}

TEST(CommandLine, StandardInputIsListedAsAFile) {
  ScratchFolder folder;
  // The program holds zero bytes and bytes above 0x7F, so this also shows that standard input is
  // read as bytes and not as text.
  const PipedResult result = runIn(folder, {"-"}, kProgram);
  ASSERT_TRUE(result.status.exitedWith(0)) << result.status << result.errors;
  EXPECT_EQ("LOAD address $1001\n10 PRINT \"HI\"\n20 GOTO 10\n30 PRINT\"{C=K}\"\n40 A=B<C AND D>E&F\n",
            result.output);
  // With no listing file asked for, the run must leave nothing behind in its working directory.
  EXPECT_TRUE(folder.names().empty());
}

TEST(CommandLine, AMissingFileAmongGoodOnesIsNamedAndTheOthersAreListed) {
  ScratchFolder folder;
  folder.write("a.prg", kProgram);
  folder.write("b.prg", programFile({{5, "\x80"}}));
  // "a" is found as a.prg, and "b.prg" is found as it stands. The missing name is in the middle,
  // so the run has to go on after a failure.
  const PipedResult result = runIn(folder, {"-t", "a", "gone", "b.prg"});
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_EQ("lumvane: gone: File not found\n", result.errors);
  // With several FILEs a header shows the name as it was typed. The blank line belongs between two
  // listings, so the missing file adds neither a header nor a second blank line.
  EXPECT_EQ(
      "==> a <==\nLOAD address $1001\n10 PRINT \"HI\"\n20 GOTO 10\n30 PRINT\"{C=K}\"\n40 A=B<C AND D>E&F\n"
      "\n==> b.prg <==\nLOAD address $1001\n5 END\n",
      result.output);
  EXPECT_EQ("5 END\r\n", folder.read("b.txt"));
  EXPECT_FALSE(folder.exists("gone.txt"));
}

// Exit status 2 is for a command line that can't be understood; a file that fails gives 1. The
// folder holds a program that could be listed, so a run that started work before it had checked
// its options would leave game.txt.
TEST(CommandLine, MistakesInTheOptionsWriteNothingAndExitWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The bad option comes after a good one, or after the file name, so the whole line must be read
  // before the first listing is written.
  const Case cases[] = {
      {{"-t", "-z", "game"}, "lumvane: invalid option -- 'z'\n"},
      {{"--text", "--nope", "game"}, "lumvane: unrecognized option '--nope'\n"},
      {{"-t", "game", "-o"}, "lumvane: option requires an argument -- 'o'\n"},
      {{"-p", "-"},
       "lumvane: standard input ('-') has no name for a listing file: -t, -p and -g need a FILE\n"},
      {{"-t"}, "lumvane: missing file operand\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ScratchFolder folder;
    folder.write("game.prg", kProgram);
    const PipedResult result = runIn(folder, c.arguments);
    EXPECT_TRUE(result.status.exitedWith(2)) << result.status;
    EXPECT_EQ("", result.output);
    EXPECT_EQ(c.error + "Try 'lumvane --help'.\n", result.errors);
    EXPECT_EQ(std::vector<std::string>{"game.prg"}, folder.names());
  }
}

TEST(CommandLine, AReaderThatGoesAwayEndsTheRunWithoutAWord) {
  ScratchFolder folder;
  // Far more than a pipe holds, so that the run is still writing when head has gone.
  folder.write("big.prg", generateProgram(5, kMaxProgramSize));
  PipedRun run;
  // The shell's exit status is that of head, the last command of the pipeline. How the program
  // itself ended shows in its standard error, which is not part of the pipe and must stay empty.
  run.command = {"/bin/sh", "-c", std::string(LUMVANE_BINARY) + " big big big big | head -n 1"};
  run.directory = folder.path();
  const PipedResult result = runPiped(run);
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status;
  EXPECT_EQ("==> big <==\n", result.output);
  EXPECT_EQ("", result.errors);
}

TEST(CommandLine, HelpAndVersionExitWithZero) {
  ScratchFolder folder;
  const PipedResult version = runIn(folder, {"--version"});
  EXPECT_TRUE(version.status.exitedWith(0));
  EXPECT_EQ("lumvane 1.45\n", version.output);
  const PipedResult help = runIn(folder, {"--help"});
  EXPECT_TRUE(help.status.exitedWith(0));
  // Only the start of the help is fixed, so options can be described in it without a change here.
  // find gives 0 when the text begins with the usage line.
  EXPECT_EQ(0u, help.output.find("Usage: lumvane [OPTION]... FILE...\n"));
  EXPECT_EQ("", help.errors);
}

TEST(CommandLine, RefusesListingsThatLeadToTheProgramOrToEachOther) {
  {
    ScratchFolder folder;
    folder.write("game.prg", kProgram);
    // The link makes game.txt another name for the program, so writing the listing would destroy
    // its source. The target is relative and is resolved from the folder that holds the link.
    ASSERT_EQ(0, ::symlink("game.prg", folder.pathOf("game.txt").c_str()));
    const PipedResult result = runIn(folder, {"-t", "-q", "game"});
    EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
    EXPECT_EQ("lumvane: game.txt: Path/File access error\n", result.errors);
    // This is the point of the refusal: the program still has its bytes.
    EXPECT_EQ(kProgram, folder.read("game.prg"));
  }
  {
    ScratchFolder folder;
    folder.write("game.prg", kProgram);
    // Here the page's name leads to the text listing. game.txt does not exist yet, so the link
    // dangles until the text is written, and comparing two existing files beforehand would not
    // find the clash.
    ASSERT_EQ(0, ::symlink("game.txt", folder.pathOf("game.htm").c_str()));
    const PipedResult result = runIn(folder, {"-tp", "-q", "game", "game"});
    EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
    // Each FILE is a run of its own: the second is refused for its own page, not for the first's text.
    EXPECT_EQ("lumvane: game.htm: Path/File access error\nlumvane: game.htm: Path/File access error\n",
              result.errors);
    EXPECT_EQ(kProgram, folder.read("game.prg"));
  }
}

TEST(CommandLine, OutputFolderTakesTheListingFiles) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.pathOf("in"));
  std::filesystem::create_directory(folder.pathOf("out"));
  folder.write("in/game.prg", kProgram);
  // Only the last part of in/game is used under the output folder: the listing is out/game.txt,
  // not out/in/game.txt.
  const PipedResult result = runIn(folder, {"-t", "-q", "-o", "out", "in/game"});
  ASSERT_TRUE(result.status.exitedWith(0)) << result.status << result.errors;
  ScratchFolder byDialogue;
  byDialogue.write("game.prg", kProgram);
  dialogueIn(byDialogue, "game", "yn");
  EXPECT_EQ(byDialogue.read("game.txt"), folder.read("out/game.txt"));
  EXPECT_FALSE(folder.exists("in/game.txt"));

  // A missing output folder is not created. The message names the listing that could not be
  // opened, and the exit status is 1, as for other failures with files.
  const PipedResult missing = runIn(folder, {"-t", "-q", "-o", "nowhere", "in/game"});
  EXPECT_TRUE(missing.status.exitedWith(1));
  EXPECT_EQ("lumvane: nowhere/game.txt: Path not found\n", missing.errors);
}

// On a terminal the listing is coloured unless NO_COLOR says otherwise or --color=never.
TEST(CommandLine, ColoursOnATerminalOnlyWhenNoColorIsUnsetOrEmpty) {
  struct Case {
    // Arguments for env, placed before the program: -u takes NO_COLOR out even when the tests
    // themselves are run with it set.
    std::vector<std::string> environment;
    std::string option;
    bool coloured;
  };
  // An empty NO_COLOR counts as unset, and --color=always wins over NO_COLOR=1.
  const Case cases[] = {
      {{"-u", "NO_COLOR"}, "--color=auto", true},   {{"NO_COLOR="}, "--color=auto", true},
      {{"NO_COLOR=1"}, "--color=auto", false},      {{"NO_COLOR=1"}, "--color=always", true},
      {{"-u", "NO_COLOR"}, "--color=never", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment) + " " + c.option);
    ScratchFolder folder;
    folder.write("game.prg", kProgram);
    PtyOptions options;
    options.directory = folder.path();
    options.program = {"/usr/bin/env"};
    options.program.insert(options.program.end(), c.environment.begin(), c.environment.end());
    options.program.insert(options.program.end(), {LUMVANE_BINARY, c.option, "game"});
    PtySession session(options);
    const ChildStatus status = session.waitExit();
    EXPECT_TRUE(status.exitedWith(0)) << status;
    const std::string& screen = session.output();
    if (c.coloured) {
      // 34 is blue for the line number, 31 red for the keyword, and 0 returns to the terminal's
      // own colours before the 10.
      EXPECT_NE(screen.find("\x1b[34m20 \x1b[31mGOTO \x1b[0m10\n"), std::string::npos) << screen;
    } else {
      EXPECT_NE(screen.find("\n20 GOTO 10\n"), std::string::npos) << screen;
      // One escape character anywhere would mean that something other than this line was coloured.
      EXPECT_EQ(screen.find('\x1b'), std::string::npos) << screen;
    }
  }
}

// A FIFO that the test holds open and writes late: the run waits for it, and so lasts over a second.
class LateProgram {
 public:
  LateProgram(const ScratchFolder& folder, const std::string& name) {
    EXPECT_EQ(0, ::mkfifo(folder.pathOf(name).c_str(), 0600));
    // Open for reading too, so that the open does not wait and the run's read waits for the bytes.
    fd_ = ::open(folder.pathOf(name).c_str(), O_RDWR);
    EXPECT_GE(fd_, 0);
  }
  // Delivers if the test did not, so that a run still waiting on the FIFO gets its program and can
  // end.
  ~LateProgram() { deliver(); }
  // Writes the program and closes the FIFO, which is the end of file for the run. The run must
  // have opened the FIFO by then: once the last descriptor is closed, unread bytes are gone. A
  // second call does nothing.
  void deliver() {
    if (fd_ < 0) return;
    // The program is far smaller than a pipe's buffer, so one write takes it whole and does not
    // block.
    EXPECT_EQ(static_cast<ssize_t>(kProgram.size()), ::write(fd_, kProgram.data(), kProgram.size()));
    ::close(fd_);
    fd_ = -1;
  }

 private:
  // -1 before the FIFO is open and again once the program is delivered.
  int fd_ = -1;
};

// Must stay longer than the time the program waits before it shows progress, or the test for the
// progress line finds nothing.
constexpr int kLongerThanTheProgressDelayMs = 1300;

TEST(CommandLine, ProgressLineShowsOnATerminalsStandardErrorAndIsErasedAtTheEnd) {
  ScratchFolder folder;
  folder.write("a.prg", kProgram);
  folder.write("c.prg", kProgram);
  LateProgram late(folder, "b.prg");
  PtyOptions options;
  options.directory = folder.path();
  // Standard output goes to /dev/null, so what reaches the terminal is standard error alone.
  options.program = {"/bin/sh", "-c", std::string(LUMVANE_BINARY) + " -t -q a b c >/dev/null"};
  PtySession session(options);
  std::this_thread::sleep_for(std::chrono::milliseconds(kLongerThanTheProgressDelayMs));
  late.deliver();
  const ChildStatus status = session.waitExit();
  EXPECT_TRUE(status.exitedWith(0)) << status;
  // b holds the run up, so the line first appears at c, with two of three files done. "lumvane:
  // 2/3 c" is 14 characters, hence 14 spaces to wipe it and a CR on each side to return to the
  // start of the line.
  EXPECT_EQ("\rlumvane: 2/3 c\r" + std::string(14, ' ') + "\r", session.output());
  EXPECT_EQ(folder.read("a.txt"), folder.read("b.txt"));
  EXPECT_EQ(folder.read("a.txt"), folder.read("c.txt"));
}

TEST(CommandLine, ProgressLineNeverShowsWhenStandardErrorIsNoTerminal) {
  ScratchFolder folder;
  folder.write("a.prg", kProgram);
  folder.write("c.prg", kProgram);
  LateProgram late(folder, "b.prg");
  PipedRun run;
  run.command = command({"-t", "-q", "a", "b", "c"});
  run.directory = folder.path();
  // Must leave ample room beyond the 1300 ms that the FIFO is held back.
  run.timeoutMs = 10000;
  // runPiped does not return until the run is over, so the late bytes have to come from another
  // thread.
  std::thread writer([&late] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLongerThanTheProgressDelayMs));
    late.deliver();
  });
  const PipedResult result = runPiped(run);
  // Joined before late goes out of scope, since the thread holds a reference to it. Destroying a
  // thread that was not joined would end the whole test program.
  writer.join();
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status;
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(folder.read("a.txt"), folder.read("b.txt"));
}

// ---------------------------------------------------------------------------------------------
// Where the command line plugs in, as the README shows it.

int shell(const ScratchFolder& folder, const std::string& script, std::string* output = nullptr) {
  PipedRun run;
  run.command = {"/bin/sh", "-c", script};
  run.directory = folder.path();
  run.timeoutMs = 20000;
  const PipedResult result = runPiped(run);
  // Standard output first, then standard error, whatever order they were written in.
  if (output != nullptr) *output = result.output + result.errors;
  // -1 stands for a script that did not exit by itself, so it can't be taken for success.
  return result.status.exited ? result.status.exitCode : -1;
}

// Put at the front of PATH, so that git finds the built program under its plain name before an
// installed one.
std::string programFolder() { return std::filesystem::path(LUMVANE_BINARY).parent_path().string(); }

TEST(CommandLine, GitDiffShowsTheChangedBasicLinesThroughTextconv) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  ScratchFolder folder;
  folder.write("game.prg", kProgram);
  // HOME and GIT_CONFIG_NOSYSTEM keep the settings of the user and the machine out of the test.
  // The attribute ties *.prg to the vic20 driver, whose textconv command git runs with a file name
  // added. These settings are stored in the new repository, so the later diff finds them.
  const std::string setUp = "export PATH=" + programFolder() +
                            ":$PATH HOME=$PWD GIT_CONFIG_NOSYSTEM=1 && git init -q . && "
                            "git config user.email t@example.org && git config user.name t && "
                            "echo '*.prg diff=vic20' > .gitattributes && "
                            "git config diff.vic20.textconv 'lumvane --color=never' && "
                            "git add . && git commit -qm one";
  std::string output;
  ASSERT_EQ(0, shell(folder, setUp, &output)) << output;
  folder.write("game.prg", programFile({{10, "\x99 \"HI\""},
                                        {20, "\x89 30"},
                                        {30, "\x99\"\xa1\""},
                                        {40,
                                         "A\xb2"
                                         "B\xb3"
                                         "C \xaf D\xb1"
                                         "E&F"}}));
  std::string diff;
  // A new shell, so the environment is exported again. git diff exits with 0 even when there are
  // differences, unless it is asked to do otherwise.
  ASSERT_EQ(0, shell(folder,
                     "export PATH=" + programFolder() +
                         ":$PATH HOME=$PWD GIT_CONFIG_NOSYSTEM=1 && "
                         "git --no-pager diff --no-color",
                     &diff));
  // The old and new lines stand together as BASIC text. Without textconv git would take the
  // programs for binary files and show no lines.
  EXPECT_NE(diff.find("\n-20 GOTO 10\n+20 GOTO 30\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("\n 10 PRINT \"HI\"\n"), std::string::npos) << diff;
}

// The README's line: programs are listed, and every other file is shown as it is.
TEST(CommandLine, LessShowsTheListingThroughLessopenAndOtherFilesAsTheyAre) {
  if (std::system("less --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "less is not installed";
  ScratchFolder folder;
  folder.write("game.prg", kProgram);
  folder.write("notes.txt", "plain words, not a program\n");
  const struct {
    const char* file;
    const char* shown;
  } cases[] = {{"game.prg", "30 PRINT\"{C=K}\""}, {"notes.txt", "plain words, not a program"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PtyOptions options;
    options.directory = folder.path();
    // The leading | makes less read the command's output, and less shows the file itself when that
    // output is empty. For notes.txt the case matches nothing and prints nothing. The empty LESS
    // keeps the user's own options out.
    options.program = {"/usr/bin/env",
                       "LESSOPEN=|f=%s; case \"$f\" in *.[pP][rR][gG]) " + std::string(LUMVANE_BINARY) +
                           " --color=never \"$f\";; esac",
                       "LESS=", "less", c.file};
    PtySession session(options);
    EXPECT_TRUE(session.waitFor(c.shown)) << session.output();
    // The load line shows that the program ran, so it must be there for game.prg and absent for
    // notes.txt.
    EXPECT_EQ(std::string(c.file) == "game.prg",
              session.output().find("LOAD address $1001") != std::string::npos);
    session.send("q");
    EXPECT_TRUE(session.waitExit().exitedWith(0));
  }
}

TEST(CommandLine, FindExecListsEveryProgramInOneGo) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.pathOf("disk1"));
  std::filesystem::create_directories(folder.pathOf("disk2/deeper"));
  // One extension is in capitals: -iname finds it, and the listing must still be two.txt and not
  // two.PRG.txt.
  const std::vector<std::string> names{"disk1/one.prg", "disk2/two.PRG", "disk2/deeper/three.prg"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    folder.write(names[i], generateProgram(static_cast<std::uint32_t>(40 + i), 500 + 300 * i));
  }
  std::string output;
  // The + hands many names to one run, and find exits with a failure when that run does. An empty
  // output then means there were no messages either.
  ASSERT_EQ(
      0, shell(folder, "find . -iname '*.prg' -exec " + std::string(LUMVANE_BINARY) + " -t -q {} +", &output))
      << output;
  EXPECT_EQ("", output);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Takes off the four characters of the extension in either case: disk2/two.PRG gives
    // disk2/two.
    const std::string base = name.substr(0, name.size() - 4);
    ScratchFolder byDialogue;
    byDialogue.write("p.prg", folder.read(name));
    dialogueIn(byDialogue, "p", "yn");
    EXPECT_EQ(byDialogue.read("p.txt"), folder.read(base + ".txt"));
  }
}

}  // namespace

}  // namespace lumvane
