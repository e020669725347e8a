// File system faults met by the built program: the report line, the exit status, and the files left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "testing/program_file.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"

namespace lumvane {

namespace {

// 10 PRINT "HELLO, WORLD" / 20 GOTO 10 / 30 REM ...: a text listing of about a hundred bytes.
const std::string kProgram = programFile({
    {10, "\x99 \"HELLO, WORLD\""},
    {20, "\x89 10"},
    {30, "\x8f THE LISTING OF THIS PROGRAM IS LONGER THAN THE FILE SIZE LIMIT"},
});

// Only newlines are rewritten, as a backslash and n, so captured output stays on one line of a
// failure message; other control bytes go through as they are.
std::string printable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) text += c == '\n' ? std::string("\\n") : std::string(1, c);
  return text;
}

// An empty text passes, so callers must hand over a piece of known length; endsWithReport does so
// by fixing the line's size first.
bool isUpperHex(const std::string& text) {
  return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// The report is the last line, on a line of its own, and nothing waits for a key after it.
::testing::AssertionResult endsWithReport(const std::string& output, const std::string& message) {
  const std::string head = message + " in module LUMVANE  at address ";
  // The code location is the program's own choice; its form, "XXXX:XXXX" in upper-case hexadecimal, is not.
  const std::size_t lineSize = head.size() + 9;
  // For "Disk full" the head has 40 characters, so the line has 49 and, with its newline, 50. The
  // min keeps start at 0 when the output is shorter than that, where a plain subtraction would
  // wrap round.
  const std::size_t start = output.size() - std::min(output.size(), lineSize + 1);
  const std::string line = output.substr(start);
  // The size test comes first because output[start - 1] needs a byte before the line. That byte
  // must be a newline, so a report run on after other text is refused, and so is one that is the
  // whole output.
  if (output.size() > lineSize + 1 && output[start - 1] == '\n' && line.back() == '\n' &&
      line.compare(0, head.size(), head) == 0 && isUpperHex(line.substr(head.size(), 4)) &&
      line[head.size() + 4] == ':' && isUpperHex(line.substr(head.size() + 5, 4))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "no report \"" << message << "\" at the end of: " << printable(output);
}

// Standard error is a pipe of its own in these runs, not the screen, so it gets the report line too.
std::string reportLineOf(const std::string& output) {
  // The search starts before the final newline, so it finds the one that ends the line above:
  // "a\nb\n" gives "b\n". With no earlier newline the whole output is the line.
  const std::size_t start = output.rfind('\n', output.size() < 2 ? 0 : output.size() - 2);
  return start == std::string::npos ? output : output.substr(start + 1);
}

// A limit of 0 stands for none asked, so a caller can set the file size alone by passing 0 for the
// open files.
PipedResult runIn(const ScratchFolder& folder, const std::string& input, rlim_t openFiles = 0,
                  rlim_t fileSize = 0) {
  PipedRun run;
  run.input = input;
  run.directory = folder.path();
  run.openFileLimit = openFiles;
  run.fileSizeLimit = fileSize;
  return runPiped(run);
}

bool isFolder(const ScratchFolder& folder, const std::string& name) {
  struct stat status {};
  return ::stat(folder.pathOf(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ASSERT_EQ only leaves this helper, so after a failure the test that called it goes on; it also
// forces the void return.
void makeFolder(const ScratchFolder& folder, const std::string& name) {
  ASSERT_EQ(0, ::mkdir(folder.pathOf(name).c_str(), 0755)) << name;
}

void makeFifo(const ScratchFolder& folder, const std::string& name) {
  ASSERT_EQ(0, ::mkfifo(folder.pathOf(name).c_str(), 0644)) << name;
}

// stat looks without opening, which on a FIFO with no other end could wait.
bool isFifo(const ScratchFolder& folder, const std::string& name) {
  struct stat status {};
  return ::stat(folder.pathOf(name).c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

enum LinkKind { kSymbolic, kHard };

// `name` becomes a second way to `target`: a relative symbolic link, or a hard link.
void makeLink(const ScratchFolder& folder, const std::string& target, const std::string& name,
              LinkKind kind) {
  // symlink stores the bare target name, which is resolved from the link's own folder; link
  // resolves its target from the working directory and so needs the full path.
  const int made = kind == kSymbolic ? ::symlink(target.c_str(), folder.pathOf(name).c_str())
                                     : ::link(folder.pathOf(target).c_str(), folder.pathOf(name).c_str());
  ASSERT_EQ(0, made) << name << " -> " << target;
}

}  // namespace

TEST(FaultMatrix, EachFaultIsReportedAndLeavesTheFilesAsTheRulesAllow) {
  struct Case {
    const char* fault;
    std::function<void(const ScratchFolder&)> prepare;
    // The file name and a newline, then single keys for the text listing, the HTML listing and,
    // when HTML was asked for, its graphics.
    const char* input;
    const char* message;
    // Compared as a whole with the folder's names, so a file made or removed by the run fails the
    // case. Order counts: capitals come before small letters, as in NOTHERE.txt, game.prg.
    std::vector<std::string> filesAfter;
    std::function<void(const ScratchFolder&)> check;
  };
  const auto game = [](const ScratchFolder& f) { f.write("game.prg", kProgram); };
  const auto nothing = [](const ScratchFolder&) {};
  const Case cases[] = {
      {"missing folder", game, "nodir/game\nyyn", "Path not found", {"game.prg"}, nothing},
      {"a file as folder", game, "game.prg/x\nyyn", "Path not found", {"game.prg"}, nothing},
      {"folder as program",
       [](const ScratchFolder& f) { makeFolder(f, "dir.prg"); },
       "dir\nyyn",
       "Path/File access error",
       {"dir.prg"},
       [](const ScratchFolder& f) { EXPECT_TRUE(isFolder(f, "dir.prg")); }},
      // Typed with .PRG, the name is looked for as typed once the base name with .prg finds no file.
      {"folder as the program named as typed",
       [](const ScratchFolder& f) { makeFolder(f, "DIR.PRG"); },
       "DIR.PRG\nyyn",
       "Path/File access error",
       {"DIR.PRG"},
       [](const ScratchFolder& f) { EXPECT_TRUE(isFolder(f, "DIR.PRG")); }},
      {"neither the base name with .prg nor the name as typed",
       [](const ScratchFolder& f) {
         f.write("game.prg", kProgram);
         // A listing opened before the program was found missing would be emptied, and the check
         // on this text would fail.
         f.write("NOTHERE.txt", "old listing\r\n");
       },
       "NOTHERE.PRG\nyyn",
       "File not found",
       {"NOTHERE.txt", "game.prg"},
       [](const ScratchFolder& f) { EXPECT_EQ("old listing\r\n", f.read("NOTHERE.txt")); }},
      {"folder as text listing",
       [&game](const ScratchFolder& f) {
         game(f);
         // A folder cannot be opened for writing. The text listing comes first, so game.htm is
         // absent from the expected files although HTML was asked for.
         makeFolder(f, "game.txt");
       },
       "game\nyyn",
       "Path/File access error",
       {"game.prg", "game.txt"},
       [](const ScratchFolder& f) { EXPECT_TRUE(isFolder(f, "game.txt")); }},
      {"folder as HTML listing, after the text listing was opened",
       [&game](const ScratchFolder& f) {
         game(f);
         // Old text is needed for the check to mean anything: a file empty from the start would
         // look the same whether or not the run had reached it.
         f.write("game.txt", "old listing\r\n");
         makeFolder(f, "game.htm");
       },
       "game\nyyn",
       "Path/File access error",
       {"game.htm", "game.prg", "game.txt"},
       [](const ScratchFolder& f) {
         // Opened, so emptied, and never written.
         EXPECT_EQ("", f.read("game.txt"));
         EXPECT_TRUE(isFolder(f, "game.htm"));
       }},
      {"FIFO that nobody reads as text listing",
       [&game](const ScratchFolder& f) {
         game(f);
         // A blocking open for writing would wait for a reader that never comes; the case wants
         // the report and an end instead.
         makeFifo(f, "game.txt");
       },
       "game\nyyn",
       "Path/File access error",
       {"game.prg", "game.txt"},
       [](const ScratchFolder& f) { EXPECT_TRUE(isFifo(f, "game.txt")); }},
      {"FIFO that nobody reads as HTML listing, after the text listing was opened",
       [&game](const ScratchFolder& f) {
         game(f);
         f.write("game.txt", "old listing\r\n");
         makeFifo(f, "game.htm");
       },
       "game\nyyn",
       "Path/File access error",
       {"game.htm", "game.prg", "game.txt"},
       [](const ScratchFolder& f) {
         EXPECT_EQ("", f.read("game.txt"));
         EXPECT_TRUE(isFifo(f, "game.htm"));
       }},
      {"star in the name, the file present",
       [](const ScratchFolder& f) { f.write("ga*me.prg", kProgram); },
       "ga*me\nyyn",
       "Bad file name",
       {"ga*me.prg"},
       nothing},
      {"question mark in the name",
       [](const ScratchFolder& f) { f.write("ga?me.prg", kProgram); },
       "ga?me\nyyn",
       "Bad file name",
       {"ga?me.prg"},
       nothing},
      {"text listing a symbolic link to the program",
       [&game](const ScratchFolder& f) {
         game(f);
         // An open that empties the file would reach the program through the link and destroy what
         // is being listed, so its bytes are compared afterwards.
         makeLink(f, "game.prg", "game.txt", kSymbolic);
       },
       "game\nyyn",
       "Path/File access error",
       {"game.prg", "game.txt"},
       [](const ScratchFolder& f) { EXPECT_EQ(kProgram, f.read("game.prg")); }},
      {"text listing a hard link to the program",
       [&game](const ScratchFolder& f) {
         game(f);
         // Two names of one file, with no link to follow: comparing paths, even resolved ones,
         // would not show that they are the same.
         makeLink(f, "game.prg", "game.txt", kHard);
       },
       "game\nyyn",
       "Path/File access error",
       {"game.prg", "game.txt"},
       [](const ScratchFolder& f) {
         EXPECT_EQ(kProgram, f.read("game.prg"));
         EXPECT_EQ(kProgram, f.read("game.txt"));
       }},
      {"HTML listing a link to the program, after the text listing was opened",
       [&game](const ScratchFolder& f) {
         game(f);
         f.write("game.txt", "old listing\r\n");
         makeLink(f, "game.prg", "game.htm", kSymbolic);
       },
       "game\nyyn",
       "Path/File access error",
       {"game.htm", "game.prg", "game.txt"},
       [](const ScratchFolder& f) {
         EXPECT_EQ(kProgram, f.read("game.prg"));
         EXPECT_EQ("", f.read("game.txt"));
       }},
      {"HTML listing a link to the text listing",
       [&game](const ScratchFolder& f) {
         game(f);
         f.write("game.txt", "old listing\r\n");
         makeLink(f, "game.txt", "game.htm", kSymbolic);
       },
       "game\nyyn",
       "Path/File access error",
       {"game.htm", "game.prg", "game.txt"},
       [](const ScratchFolder& f) {
         EXPECT_EQ(kProgram, f.read("game.prg"));
         // Opened, so emptied, and written by neither listing.
         EXPECT_EQ("", f.read("game.txt"));
       }},
      {"program a link to the text listing",
       [](const ScratchFolder& f) {
         f.write("game.txt", kProgram);
         // The other way round from the cases above: the real file has the listing's name and
         // game.prg only points at it, so emptying the listing would lose the program.
         makeLink(f, "game.txt", "game.prg", kSymbolic);
       },
       "game\nyn",
       "Path/File access error",
       {"game.prg", "game.txt"},
       [](const ScratchFolder& f) { EXPECT_EQ(kProgram, f.read("game.txt")); }},
      {"file not found, its listings present",
       [](const ScratchFolder& f) {
         f.write("nothere.txt", "old listing\r\n");
         f.write("nothere.htm", "<HTML>old</HTML>\r\n");
       },
       "nothere\nyyn",
       "File not found",
       {"nothere.htm", "nothere.txt"},
       [](const ScratchFolder& f) {
         EXPECT_EQ("old listing\r\n", f.read("nothere.txt"));
         EXPECT_EQ("<HTML>old</HTML>\r\n", f.read("nothere.htm"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A folder of its own for each case, so that files left by one run cannot change the next.
    ScratchFolder folder;
    c.prepare(folder);
    const PipedResult result = runIn(folder, c.input);
    EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
    EXPECT_TRUE(endsWithReport(result.output, c.message));
    // Equality, not a search: standard error holds the report line once and nothing besides.
    EXPECT_EQ(reportLineOf(result.output), result.errors);
    EXPECT_EQ(c.filesAfter, folder.names());
    c.check(folder);
  }
}

TEST(FaultMatrix, StandardStreamsNeverShareAFileWithAListing) {
  struct Case {
    const char* streams;  // the shell's redirections for the run
    std::function<void(const ScratchFolder&)> prepare;
    const char* input;
    bool reportOnScreen;  // else on standard error
    std::vector<std::string> filesAfter;
    std::function<void(const ScratchFolder&, const PipedResult&)> check;
  };
  const auto game = [](const ScratchFolder& f) { f.write("game.prg", kProgram); };
  // The screen's text went into the file, and nothing else: no listing, no bytes skipped over.
  const auto holdsTheScreen = [](const std::string& file, const std::string& before) {
    EXPECT_EQ(0u, file.compare(0, before.size(), before)) << "what the file held is kept";
    // substr throws when its start is past the end, so the min lets a file that lost its old text
    // fail the checks rather than stop the test.
    const std::string screen = file.substr(std::min(before.size(), file.size()));
    EXPECT_EQ(0u, screen.rfind("Quorlith v", 0)) << printable(screen);
    EXPECT_TRUE(endsWithReport(screen, "Path/File access error"));
    // If the file were emptied through one descriptor while another kept its old offset, the next
    // write would leave zero bytes up to that offset.
    EXPECT_EQ(std::string::npos, screen.find('\0'));
    EXPECT_EQ(std::string::npos, screen.find("10 PRINT"));
  };
  const Case cases[] = {
      {">game.txt",
       game,
       "game\nyn",
       false,
       {"game.prg", "game.txt"},
       [&](const ScratchFolder& f, const PipedResult&) { holdsTheScreen(f.read("game.txt"), ""); }},
      {">>game.htm",
       [&game](const ScratchFolder& f) {
         game(f);
         // With >> this text stays and the screen's output follows it, so emptying the file for
         // the page would show as lost text.
         f.write("game.htm", "old page\r\n");
       },
       "game\nyyn",
       false,
       {"game.htm", "game.prg", "game.txt"},
       [&](const ScratchFolder& f, const PipedResult&) {
         holdsTheScreen(f.read("game.htm"), "old page\r\n");
         EXPECT_EQ("", f.read("game.txt"));
       }},
      // Closed, standard error would be the next file opened: the text listing.
      {"2>&-",
       [&game](const ScratchFolder& f) {
         game(f);
         // The folder makes the run fail after game.txt is open, so there is a report to send
         // while standard error is closed.
         makeFolder(f, "game.htm");
       },
       "game\nyyn",
       true,
       {"game.htm", "game.prg", "game.txt"},
       [](const ScratchFolder& f, const PipedResult& result) {
         // A report written to descriptor 2 would land here if the listing had been given that
         // number.
         EXPECT_EQ("", f.read("game.txt"));
         EXPECT_TRUE(endsWithReport(result.output, "Path/File access error"));
       }},
      {"<&- 2>&-",
       [&game](const ScratchFolder& f) {
         game(f);
         makeFolder(f, "game.htm");
       },
       "",
       true,
       {"game.htm", "game.prg"},
       [](const ScratchFolder& f, const PipedResult& result) {
         // No input: the file name is the empty answer, and the run ends at once.
         EXPECT_NE(std::string::npos, result.output.find("Enter .PRG file name ? "));
         EXPECT_TRUE(isFolder(f, "game.htm"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streams);
    ScratchFolder folder;
    c.prepare(folder);
    PipedRun run;
    run.input = c.input;
    run.directory = folder.path();
    // The word after the script becomes $0, and the quotes keep a path with spaces whole. exec
    // puts the program in the shell's place, so the status read below is the program's own.
    run.command = {"/bin/sh", "-c", std::string("exec \"$0\" ") + c.streams, LUMVANE_BINARY};
    const PipedResult result = runPiped(run);
    // Empty input marks the one case that ends without an error, with status 0; the others must
    // exit with 1.
    const bool ends = c.input[0] != '\0';
    EXPECT_TRUE(result.status.exitedWith(ends ? 1 : 0)) << result.status;
    if (ends && !c.reportOnScreen) {
      // endsWithReport wants a newline before the report. Standard error may hold nothing else, so
      // one is put in front.
      EXPECT_TRUE(endsWithReport("\n" + result.errors, "Path/File access error"));
    }
    EXPECT_EQ(c.filesAfter, folder.names());
    c.check(folder, result);
  }
}

TEST(FaultMatrix, ProgramFromAFifoWhoseWriterStaysEndsAtOnceBySignal) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    ScratchFolder folder;
    makeFifo(folder, "game.prg");
    // A writer that never writes nor goes: opened for reading and writing, so the open does not wait.
    const int writer = ::open(folder.pathOf("game.prg").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    PipedRun run;
    run.input = "game\nyyn";
    run.directory = folder.path();
    run.holdInputUntil = "HTML file graphics";
    std::chrono::steady_clock::duration ending{};
    run.whileHeld = [&](pid_t child) {
      // Time for the run to take its last key and begin the read that waits.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      const auto sent = std::chrono::steady_clock::now();
      ::kill(child, signal);
      // Holds minus the sending time until the end time is added after the run: sent at 1000 ms
      // and ended at 1030 ms gives -1000 + 1030 = 30 ms.
      ending = -sent.time_since_epoch();
    };
    const PipedResult result = runPiped(run);
    ending += std::chrono::steady_clock::now().time_since_epoch();
    ::close(writer);
    // The parent must see death by this very signal; a handler that tidied up and called exit
    // would give a status instead.
    EXPECT_TRUE(result.status.killedBy(signal)) << result.status;
    EXPECT_LT(ending, std::chrono::seconds(2)) << "one signal ends the run";
    EXPECT_EQ((std::vector<std::string>{"game.prg"}), folder.names()) << "no listing is created";
    EXPECT_EQ(std::string::npos, result.output.find("error")) << printable(result.output);
  }
}

TEST(FaultMatrix, ProgramFromAFifoOnATerminalEndsAtOnceForEachWayOut) {
  struct Case {
    const char* what;
    const char* key;  // typed while the read waits; none when a signal is sent
    int signal;
  };
  const Case cases[] = {
      {"Esc", "\x1b", 0},     {"Ctrl+C", "\x03", 0},  {"SIGTERM", "", SIGTERM},
      {"SIGHUP", "", SIGHUP}, {"SIGINT", "", SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    makeFifo(folder, "game.prg");
    // O_RDWR gives the FIFO a writer without waiting, so the run's read blocks instead of meeting
    // end of file, and O_CLOEXEC keeps the run from inheriting that end.
    const int writer = ::open(folder.pathOf("game.prg").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    PtyOptions options;
    options.directory = folder.path();
    PtySession session(options);
    ASSERT_TRUE(session.waitFor("Enter .PRG file name ? "));
    // A terminal's Enter key sends a carriage return, unlike the newline of the piped runs. Each
    // answer waits for its question, so no key is typed ahead.
    session.send("game\r");
    ASSERT_TRUE(session.waitFor("Text output file"));
    session.send("y");
    ASSERT_TRUE(session.waitFor("HTML output file"));
    session.send("n");
    // The run now waits for the program's bytes, which never come.
    EXPECT_TRUE(session.staysQuiet(150)) << printable(session.output());
    if (c.signal != 0) {
      session.sendSignal(c.signal);
    } else {
      session.send(c.key);
    }
    const ChildStatus status = session.waitExit(2000);
    ::close(writer);
    if (c.signal != 0) {
      EXPECT_TRUE(status.killedBy(c.signal)) << status;
    } else {
      // Ctrl+C typed is read as a key and ends the run with status 1, while SIGINT sent to the
      // process must end it as a signal.
      EXPECT_TRUE(status.exitedWith(1)) << status;
    }
    // The settings must be back as they were for the signals as well, although the process dies of
    // them.
    EXPECT_TRUE(sameSettings(session.settingsBefore(), session.settingsNow()))
        << describeSettings(session.settingsNow());
    EXPECT_EQ((std::vector<std::string>{"game.prg"}), folder.names()) << "no listing is created";
  }
}

TEST(FaultMatrix, TooManyOpenFilesForTheHtmlListing) {
  if (kSanitizedBuild) {
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own to check the program, and finds none";
  }
  ScratchFolder folder;
  folder.write("game.prg", kProgram);
  folder.write("game.txt", "old listing\r\n");
  // Standard input, output and error, and one more: the program file is closed after it is read, so the
  // text listing gets the one left and the HTML listing none.
  const PipedResult result = runIn(folder, "game\nyyn", 4);
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Too many files"));
  EXPECT_EQ(reportLineOf(result.output), result.errors);
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
  // Emptied, as proof that the last descriptor did go to this file and the failure came at the
  // next.
  EXPECT_EQ("", folder.read("game.txt"));
}

TEST(FaultMatrix, ScreenThatCannotBeWrittenLeavesTheReportOnStandardError) {
  struct Case {
    const char* screen;
    // On Linux a write to /dev/full fails with ENOSPC, as on a disk with no room; a closed
    // descriptor fails in another way, hence the two messages.
    const char* message;
  };
  // A full device, and a screen that is closed: the report cannot be shown, so standard error has it.
  for (const Case& c : {Case{">/dev/full", "Disk full"}, Case{">&-", "Device I/O error"}}) {
    SCOPED_TRACE(c.screen);
    ScratchFolder folder;
    folder.write("game.prg", kProgram);
    PipedRun run;
    run.input = "game\nyn";
    run.directory = folder.path();
    run.command = {"/bin/sh", "-c", std::string("exec \"$0\" ") + c.screen, LUMVANE_BINARY};
    const PipedResult result = runPiped(run);
    EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
    EXPECT_TRUE(endsWithReport("\n" + result.errors, c.message)) << printable(result.errors);
  }
}

TEST(FaultMatrix, FullDiskKeepsWhatFitted) {
  ScratchFolder clean;
  clean.write("game.prg", kProgram);
  ASSERT_TRUE(runIn(clean, "game\nyn").status.exitedWith(0));
  const std::string listing = clean.read("game.txt");
  constexpr rlim_t kRoom = 64;
  // A listing that fits in 64 bytes would never meet the limit, and the run would end well.
  ASSERT_GT(listing.size(), kRoom);

  ScratchFolder full;
  full.write("game.prg", kProgram);
  // The file size limit plays the full disk: the write that crosses byte 64 is cut short and a
  // further one fails. The screen is a pipe, which the limit does not touch.
  const PipedResult result = runIn(full, "game\nyn", 0, kRoom);
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Disk full"));
  EXPECT_EQ(reportLineOf(result.output), result.errors);
  EXPECT_EQ(listing.substr(0, kRoom), full.read("game.txt"));
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), full.names());
}

TEST(FaultMatrix, ReadOnlyListingIsRefusedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which may write to a read-only file";
  ScratchFolder folder;
  folder.write("game.prg", kProgram);
  folder.write("game.txt", "old listing\r\n");
  ASSERT_EQ(0, ::chmod(folder.pathOf("game.txt").c_str(), 0444));
  const PipedResult result = runIn(folder, "game\nyyn");
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Path/File access error"));
  EXPECT_EQ("old listing\r\n", folder.read("game.txt"));
  // The text listing is opened first, so the page is never created.
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
}

TEST(FaultMatrix, ProgramOverTheSizeLimitEndsWithBadRecordNumber) {
  constexpr std::size_t kReadable = 32767;
  const std::string body =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWX";
  std::vector<NumberedLine> lines;
  // Each line takes 4 bytes of link and number, 96 of body and a closing zero, 101 in all; the
  // loop stops at 330 lines, 33330 bytes, some way past the limit.
  for (unsigned number = 10; lines.size() * (body.size() + 5) < kReadable + 500; number += 10) {
    lines.push_back({number, body});
  }
  // What the walk can write before it needs the byte past the limit: whole lines, then the one begun.
  std::string expected;
  // The two bytes of the load address come before the first line.
  std::size_t position = 2;
  for (const NumberedLine& line : lines) {
    if (position + 4 > kReadable) break;
    position += 4;
    expected += std::to_string(line.number) + " ";
    const std::size_t fits = std::min(body.size(), kReadable - position);
    expected += body.substr(0, fits);
    position += fits;
    // The second test covers a body that ends right at the limit: its closing zero is then out of
    // reach, so no CR LF is due.
    if (fits < body.size() || position >= kReadable) break;
    ++position;
    expected += "\r\n";
  }
  ASSERT_NE(expected.substr(expected.size() - 2), "\r\n") << "the limit should fall inside a line";

  ScratchFolder folder;
  folder.write("game.prg", programFile(lines));
  const PipedResult result = runIn(folder, "game\nyyn");
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_TRUE(endsWithReport(result.output, "Bad record number"));
  EXPECT_EQ(expected, folder.read("game.txt"));
  const std::string page = folder.read("game.htm");
  // The unfinished line starts after the last CR LF; here it is "3250 " and 37 characters.
  const std::string lastLine = expected.substr(expected.rfind("\r\n") + 2);
  // The first space ends the line number, which the page sets in blue with that space inside the
  // tag; the rest follows plain.
  const std::string pageEnd = "<FONT COLOR=blue> " + lastLine.substr(0, lastLine.find(' ') + 1) + "</FONT>" +
                              lastLine.substr(lastLine.find(' ') + 1);
  ASSERT_GE(page.size(), pageEnd.size());
  EXPECT_EQ(pageEnd, page.substr(page.size() - pageEnd.size()));
  // This error leaves the page without its foot, unlike a signal, after which isWholePageOf
  // demands one.
  EXPECT_EQ(std::string::npos, page.find("</PRE>"));
}

namespace {

// 160 lines of PRINT"{C=K}{C=K}...": the listing shown is five times the program's size, far more than
// a small pipe and the screen's buffer hold, so a reader that stops leaves the run waiting halfway.
std::string longListingProgram() {
  std::vector<NumberedLine> lines;
  for (unsigned number = 10; lines.size() < 160; number += 10) {
    // A stored line takes 4 + 193 + 1 = 198 bytes, so 160 of them stay under the 32767 bytes that
    // a run can read and the listing can reach its end.
    lines.push_back({number, "\x99\"" + std::string(190, '\xa1') + "\""});
  }
  return programFile(lines);
}

// The listing lines that the screen stream shows whole, each ended by CR LF as the text listing ends it.
std::string shownLines(const std::string& output) {
  const std::string loadLine = "LOAD address $1001\n";
  const std::size_t start = output.find(loadLine);
  if (start == std::string::npos) return "";
  std::string lines;
  std::size_t from = start + loadLine.size();
  // A tail with no newline is left out: a stopped run may have shown only part of that line.
  for (std::size_t end = output.find('\n', from); end != std::string::npos; end = output.find('\n', from)) {
    const std::string line = output.substr(from, end - from);
    if (line == "Press any key to exit.") break;
    lines += line + "\r\n";
    from = end + 1;
  }
  return lines;
}

// `part` is `whole` cut after one of its lines: nothing of a line that was begun is missing.
::testing::AssertionResult isWholeLinesOf(const std::string& part, const std::string& whole) {
  // A part longer than the whole fails here too; an empty part passes, so callers that need lines
  // must ask for them.
  if (whole.compare(0, part.size(), part) != 0)
    return ::testing::AssertionFailure() << "not the listing's start";
  if (!part.empty() && part.compare(part.size() - 2, 2, "\r\n") != 0) {
    return ::testing::AssertionFailure() << "ends inside a line, after " << part.size() << " bytes";
  }
  return ::testing::AssertionSuccess();
}

struct Listings {
  std::string text;
  std::string page;
};

// The page less its foot must be whole lines of the full page's, and the foot must follow.
::testing::AssertionResult isWholePageOf(const std::string& page, const std::string& full) {
  const std::string foot = full.substr(full.rfind("</PRE>"));
  if (page.size() < foot.size() || page.compare(page.size() - foot.size(), foot.size(), foot) != 0) {
    return ::testing::AssertionFailure() << "the page has no foot";
  }
  return isWholeLinesOf(page.substr(0, page.size() - foot.size()), full.substr(0, full.size() - foot.size()));
}

Listings listingsOfACleanRun(const std::string& program) {
  ScratchFolder clean;
  clean.write("game.prg", program);
  const PipedResult result = runIn(clean, "game\nyyn");
  // ASSERT cannot be used in a function that returns a value, so after a failed run the listings
  // still come back as they are.
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status;
  return {clean.read("game.txt"), clean.read("game.htm")};
}

// A run whose reader stops reading its output once the listing has begun, and then sends `signal`.
PipedResult runSignalledWhileListing(const ScratchFolder& folder, int signal) {
  PipedRun run;
  run.input = "game\nyyn";
  run.directory = folder.path();
  // A listed line is about 960 characters, so the pipe holds some four of the 160 lines. When the
  // reader stops, the run blocks in a write, and the signal finds it partway.
  run.outputPipeSize = 4096;
  run.stallAfter = "LOAD address";
  run.stallMs = 100;
  run.signalAfterStall = signal;
  return runPiped(run);
}

}  // namespace

TEST(FaultMatrix, NonBlockingStreamsToASlowReaderGetEveryByte) {
  const std::string program = longListingProgram();
  ScratchFolder clean;
  clean.write("game.prg", program);
  const PipedResult reference = runIn(clean, "game\nyyn");
  ASSERT_TRUE(reference.status.exitedWith(0)) << reference.status;

  ScratchFolder folder;
  folder.write("game.prg", program);
  PipedRun run;
  run.input = "game\nyyn";
  run.directory = folder.path();
  // A write to a full non-blocking pipe returns at once with an error or a short count instead of
  // waiting; a run that took that as the end would lose output.
  run.nonBlocking = true;
  run.outputPipeSize = 4096;
  run.stallAfter = "LOAD address";
  run.stallMs = 100;
  const PipedResult result = runPiped(run);
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status;
  EXPECT_EQ("", result.errors);
  EXPECT_TRUE(reference.output == result.output)
      << "the output differs from a blocking run's, " << result.output.size() << " bytes of "
      << reference.output.size() << ", ending: "
      << printable(
             result.output.substr(result.output.size() - std::min<std::size_t>(result.output.size(), 120)));
  EXPECT_EQ(clean.read("game.txt"), folder.read("game.txt"));
}

TEST(FaultMatrix, SignalDuringTheListingLosesNoListedLine) {
  const std::string program = longListingProgram();
  const Listings full = listingsOfACleanRun(program);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    ScratchFolder folder;
    folder.write("game.prg", program);
    const PipedResult result = runSignalledWhileListing(folder, signal);
    EXPECT_TRUE(result.status.killedBy(signal)) << result.status;
    const std::string text = folder.read("game.txt");
    EXPECT_TRUE(isWholeLinesOf(text, full.text));
    const std::string shown = shownLines(result.output);
    // An empty text is a prefix of anything, so without this the next check could pass with
    // nothing shown.
    EXPECT_FALSE(shown.empty()) << "the reader saw no line before the signal: " << printable(result.output);
    // The file may hold more than was shown but never less: each line seen whole must have reached
    // it.
    EXPECT_TRUE(text.compare(0, shown.size(), shown) == 0)
        << "of " << shown.size() << " bytes of lines shown, the text listing holds " << text.size();
    EXPECT_TRUE(isWholePageOf(folder.read("game.htm"), full.page));
  }
}

// Needs the walk to look for a pending signal between lines, as it looks for Esc.
TEST(FaultMatrix, SignalDuringTheListingEndsItAtTheNextLineEnd) {
  const std::string program = longListingProgram();
  const Listings full = listingsOfACleanRun(program);
  ScratchFolder folder;
  folder.write("game.prg", program);
  const PipedResult result = runSignalledWhileListing(folder, SIGTERM);
  EXPECT_TRUE(result.status.killedBy(SIGTERM)) << result.status;
  const std::string text = folder.read("game.txt");
  EXPECT_TRUE(isWholeLinesOf(text, full.text));
  // The test above accepts a full listing as well; a shorter one proves the walk stopped early.
  EXPECT_LT(text.size(), full.text.size()) << "the listing went on to the end after the signal";
  EXPECT_TRUE(isWholePageOf(folder.read("game.htm"), full.page));
  EXPECT_EQ(std::string::npos, result.output.find("Press any key to exit.")) << "the run waited for a key";
}

}  // namespace lumvane
