/*
 * Runs the whole program through runLumvane on fakes: scripted keys go in, and the screen's bytes,
 * the files' contents and the order of opening and closing come out. RunRig holds one such run; a
 * test plants its programs in `files` before calling run and reads the results from the same rig
 * afterwards. Tests that need a screen with limited room build the same parts by hand. Small
 * tokenised programs are written as byte strings with an explicit length, because they contain
 * zero bytes.
 */
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/text_console.h"
#include "testing/fake_terminal_mode.h"
#include "testing/memory_file_system.h"
#include "testing/noted_stop.h"
#include "testing/scripted_keyboard.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// 10 PRINT "HI", loaded at $1001.
const std::string kHelloProgram("\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00\x00\x00", 15);
// 10 PRINT "{CLR}": a control character, shown as an image in the page with graphics.
const std::string kClearProgram("\x01\x10\x0b\x10\x0a\x00\x99\x22\x93\x22\x00\x00\x00", 13);

// The version is spelled out here while the notice comes from the header, so a change of the
// version text has to be made here too, or the transcripts no longer match.
const std::string kBanner = "Quorlith v1.45. " + std::string(kMakerNotice);

/// One run of the program on a console made of fakes: keys from `chunks`, files in memory.
struct RunRig {
  // Separate chunks let a test put a pause or the start of a new read between keys. `terminals`
  // sets input and output alike; a test that needs them to differ changes `mode` before it calls
  // run.
  explicit RunRig(std::vector<std::string> chunks, bool terminals = false)
      : keyboard(std::move(chunks)), mode(terminals, terminals), console(screen, keyboard, mode) {}
  explicit RunRig(std::string typed, bool terminals = false)
      : RunRig(std::vector<std::string>{std::move(typed)}, terminals) {}

  int run(const ErrorOutput& errors = {}, const StopSignal* stop = nullptr) {
    const int status = runLumvane(console, files, errors, stop);
    // Checked in the rig, so that a run ending in a listing, a report, a break or an interrupted
    // wait also shows that the console was restored on that way out.
    EXPECT_GE(mode.leaveCalls, 1) << "the terminal is given back on every way out";
    return status;
  }

  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode;
  TextConsole console;
  MemoryFileSystem files;
};

TEST(RunDriver, WholeRunsShowExactlyTheirTranscripts) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    bool terminals;
    std::string program;  // as game.prg, or GAME.prg for the answer GAME.prg; none when empty
    int status;
    std::string shown;
    // Names in the order they were asked for, including one that no file has, such as "nope.prg".
    // The first one also tells the loop below where to plant the program.
    std::vector<std::string> opened;
  };
  const std::string questions = "Text output file   [Y]es/[n]o ?\nHTML output file   [Y]es/[n]o ?\n";
  // The plain-text runs leave nothing for the closing wait, and the end of input there still
  // counts as success; at a question it is an error. On the terminal the "k" ends that wait. Its
  // cursor move of 27 is the 23 columns of "Enter .PRG file name ? " plus the 4 of "game". Colour
  // codes appear where the colour changes, so the banner, already in the first colour, has none.
  const Case cases[] = {
      {"text listing in plain text",
       {"game\nyn"},
       false,
       kHelloProgram,
       kExitSuccess,
       kBanner + "\n\nEnter .PRG file name ? game\n" + questions +
           "LOAD address $1001\n10 PRINT \"HI\"\nPress any key to exit.\n",
       {"game.prg", "game.txt"}},
      {"graphics and image path asked only after HTML yes",
       {"GAME.prg\r\nnyyimg/\r\n"},
       false,
       kClearProgram,
       kExitSuccess,
       kBanner + "\n\nEnter .PRG file name ? GAME.prg\n" + questions +
           "HTML file graphics [y]es/[N]o ?\nHTML image path or [ENTER]    ? img/\n"
           "LOAD address $1001\n10 PRINT\"{CLR}\"\nPress any key to exit.\n",
       {"GAME.prg", "GAME.htm"}},
      {"missing program",
       {"nope\nyn"},
       false,
       "",
       kExitFailure,
       kBanner + "\n\nEnter .PRG file name ? nope\n" + questions +
           "\nFile not found in module LUMVANE  at address 0C31:0044\n",
       {"nope.prg"}},
      {"end of input at a question",
       {"game\ny"},
       false,
       kHelloProgram,
       kExitFailure,
       kBanner + "\n\nEnter .PRG file name ? game\n" + questions +
           "\nInput past end of file in module LUMVANE  at address 0BA4:01C6\n",
       {}},
      {"interactive run in colour",
       {"game\ryn", "k"},
       true,
       kHelloProgram,
       kExitSuccess,
       kBanner + "\r\n\r\nEnter .PRG file name ? game\r\x1b[27C\r\n"
                 "Text output file   [Y]es/[n]o ?\r\nHTML output file   [Y]es/[n]o ?\r\n"
                 "LOAD address $1001\r\n\x1b[34m10 \x1b[31mPRINT \x1b[32m\"HI\"\r\n\x1b[97mPress any key to "
                 "exit.\r\n",
       {"game.prg", "game.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRig rig(c.typed, c.terminals);
    // A case that expects nothing opened still gets its program, as game.prg, so an empty list
    // shows that the run ended before reading it and not that the file was absent.
    if (!c.program.empty()) rig.files.files[c.opened.empty() ? "game.prg" : c.opened.front()] = c.program;
    EXPECT_EQ(rig.run(), c.status);
    EXPECT_EQ(rig.screen.bytes, c.shown);
    EXPECT_EQ(rig.files.opened, c.opened);
    EXPECT_TRUE(rig.keyboard.drained()) << "every key typed was read";
  }
}

TEST(RunDriver, ListingsHoldTheProgramAndNothingIsLeftOfWhatWasNotAskedFor) {
  RunRig rig("game\nyn");
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  // The listing file has CR LF line ends even in a run whose screen gets a bare LF.
  EXPECT_EQ(rig.files.files["game.txt"], "10 PRINT \"HI\"\r\n");
  EXPECT_EQ(rig.files.closed, std::vector<std::string>{"game.txt"});
  // The limit handed to the file system is the reader's own byte limit, and one entry means that
  // the program was read once.
  EXPECT_EQ(rig.files.readLimits, std::vector<std::size_t>{32767});
  EXPECT_FALSE(rig.files.exists("game.htm"));

  RunRig graphics("GAME.prg\r\nnyyimg/\r\n");
  graphics.files.files["GAME.prg"] = kClearProgram;
  EXPECT_EQ(graphics.run(), kExitSuccess);
  // The typed path, slash included, stands directly before the image's file name, and the ALT text
  // is the same "{CLR}" that the screen shows.
  EXPECT_NE(graphics.files.files["GAME.htm"].find("<IMG SRC=img/d3.bmp ALT={CLR}>"), std::string::npos)
      << graphics.files.files["GAME.htm"];
}

TEST(RunDriver, ReportLineGoesToStandardErrorWhenThatIsNotTheScreenOrTheScreenFailed) {
  struct Case {
    const char* what;
    bool separate;
    // A limit of 1 byte makes the report fail on the screen as well. That second failure is what
    // sends the line to standard error, although `separate` is false in that case.
    std::size_t screenRoom;  // 0: no limit
    std::string errors;
  };
  const std::string report = "File not found in module LUMVANE  at address 0C31:0044\n";
  const Case cases[] = {
      {"standard error is the screen", false, 0, ""},
      {"standard error is a file of its own", true, 0, report},
      // The screen fails at the first prompt, and that failure is the report.
      {"the screen takes nothing", false, 1, "Disk full in module LUMVANE  at address 0C31:02B6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // npos stands for a sink without a limit, since a real limit of 0 is not needed here.
    StringSink screen(c.screenRoom == 0 ? std::string::npos : c.screenRoom);
    ScriptedKeyboard keyboard("nope\nyn");
    FakeTerminalMode mode(false, false);
    TextConsole console(screen, keyboard, mode);
    MemoryFileSystem files;
    StringSink standardError;
    EXPECT_EQ(runLumvane(console, files, ErrorOutput{&standardError, c.separate}), kExitFailure);
    EXPECT_EQ(standardError.bytes, c.errors);
  }
}

TEST(RunDriver, SignalNotedEndsTheListingAfterTheLineAndSkipsTheClosingPrompt) {
  // 10 PRINT, 20 PRINT, 30 PRINT.
  const std::string program(
      "\x01\x10\x07\x10\x0a\x00\x99\x00\x0d\x10\x14\x00\x99\x00\x13\x10\x1e\x00\x99\x00\x00\x00", 22);
  NotedStop stop;
  // The request is there from the start, yet the questions are still asked: the driver looks at
  // the signal after a line of the listing and again before the closing prompt, not between
  // questions.
  stop.noted = true;
  RunRig rig("game\nyyn");
  rig.files.files["game.prg"] = program;
  rig.run({}, &stop);
  const std::string& shown = rig.screen.bytes;
  EXPECT_NE(shown.find("LOAD address $1001\n10 PRINT\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("20 PRINT"), std::string::npos) << "the listing ends after the line being written";
  EXPECT_EQ(shown.find("Press any key"), std::string::npos);
  EXPECT_EQ(rig.files.files["game.txt"], "10 PRINT\r\n");
  const std::string& page = rig.files.files["game.htm"];
  // The foot is 16 bytes long: 7 for each closing tag and 2 for CR LF. It shows that a stopped
  // walk still finishes the page instead of cutting it off.
  EXPECT_EQ(page.substr(page.size() - 16), "</BODY></HTML>\r\n") << "the page has its foot";
  EXPECT_EQ(rig.files.closed, (std::vector<std::string>{"game.htm", "game.txt"}));
}

TEST(RunDriver, WaitCutShortByAStopEndsTheRunWithNothingOpenedAndNothingMoreShown) {
  // The question's wait for a key meets the request: the read says so, and the run just ends.
  RunRig rig(std::vector<std::string>{"game\n", "yyn"});
  rig.files.files["game.prg"] = kHelloProgram;
  // The first read brings the file name and the second belongs to the first question, which is why
  // the keys are split into two chunks. Throwing from the read is how a wait cut short reaches the
  // driver, which returns the failure status without a report line.
  rig.keyboard.onRead = [&] {
    if (rig.keyboard.readCalls == 2) throw ReadInterrupted{};
  };
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes, kBanner + "\n\nEnter .PRG file name ? game\nText output file   [Y]es/[n]o ?\n");
  EXPECT_TRUE(rig.files.opened.empty());
}

TEST(RunDriver, FilesOpenInOrderProgramTextHtmlAndCloseHtmlFirst) {
  // Text yes, HTML yes, graphics no, as a script would answer through a pipe.
  RunRig rig("game\nyyn");
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{"game.prg", "game.txt", "game.htm"}));
  // The reverse of the opening order, and part of the contract: if the text file fails at its
  // close, the page is already complete.
  EXPECT_EQ(rig.files.closed, (std::vector<std::string>{"game.htm", "game.txt"}));
  EXPECT_EQ(rig.files.files["game.txt"], "10 PRINT \"HI\"\r\n");
  EXPECT_NE(rig.files.files["game.htm"].find("PRINT"), std::string::npos);
}

TEST(RunDriver, ProgramTypedWithPrgInAnotherCaseIsOpenedAsTypedWhenTheBaseNameFindsNone) {
  struct Case {
    const char* what;
    const char* typed;
    std::vector<std::string> programs;  // present: the first holds 10 PRINT "A", the second "B"
    // Opening such a name throws this message instead of "File not found". The difference decides
    // the run: only "File not found" lets the driver go on to the next name.
    std::vector<std::pair<std::string, std::string>> failures;  // name, message
    std::vector<std::string> opened;
    // Its start also tells the loop whether success is expected, so a listing here has to begin
    // with "10 ".
    std::string listing;  // the text listing; the report line when the run fails
  };
  // 10 PRINT "<letter>"
  const auto programSaying = [](char letter) {
    // The letter goes between two pieces of 9 and 4 bytes, their lengths given because of the
    // zeros inside. The link $100B holds for any single letter: the line starts at $1001 and takes
    // 10 bytes, 2 for the link, 2 for the number, 5 for the statement and 1 for its ending zero.
    return std::string("\x01\x10\x0b\x10\x0a\x00\x99 \"", 9) + letter + std::string("\"\x00\x00\x00", 4);
  };
  const Case cases[] = {
      {"only the name as typed",
       "GAME.PRG\nyn",
       {"GAME.PRG"},
       {},
       {"GAME.prg", "GAME.PRG", "GAME.txt"},
       "10 PRINT \"A\"\r\n"},
      {"both: the base name's file, as before",
       "GAME.PRG\nyn",
       {"GAME.prg", "GAME.PRG"},
       {},
       {"GAME.prg", "GAME.txt"},
       "10 PRINT \"A\"\r\n"},
      {"the base name's file there but refused: no other is tried",
       "GAME.PRG\nyn",
       {"GAME.PRG"},
       {{"GAME.prg", "Path/File access error"}},
       {"GAME.prg"},
       "Path/File access error in module LUMVANE  at address 0C31:0044"},
      {"the name as typed refused",
       "GAME.PRG\nyn",
       {},
       {{"GAME.PRG", "Path/File access error"}},
       {"GAME.prg", "GAME.PRG"},
       "Path/File access error in module LUMVANE  at address 0C31:0044"},
      {"neither",
       "game.Prg\nyn",
       {},
       {},
       {"game.prg", "game.Prg"},
       "File not found in module LUMVANE  at address 0C31:0044"},
      {"lower case typed: one name",
       "game.prg\nyn",
       {},
       {},
       {"game.prg"},
       "File not found in module LUMVANE  at address 0C31:0044"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRig rig(c.typed);
    for (std::size_t i = 0; i < c.programs.size(); ++i) {
      // The position picks the letter, 0 giving "A" and 1 giving "B", so the text of the listing
      // tells which of two files was read.
      rig.files.files[c.programs[i]] = programSaying(static_cast<char>('A' + i));
    }
    for (const auto& [name, message] : c.failures) {
      rig.files.failOpen(name, RunError(message, FaultSite::kOpenProgram));
    }
    const bool listed = c.listing.compare(0, 3, "10 ") == 0;
    EXPECT_EQ(rig.run(), listed ? kExitSuccess : kExitFailure);
    EXPECT_EQ(rig.files.opened, c.opened);
    if (listed) {
      EXPECT_EQ(rig.files.files["GAME.txt"], c.listing);
    } else {
      // The line ends on both sides make sure that the report stands on a line of its own.
      EXPECT_NE(rig.screen.bytes.find("\n" + c.listing + "\n"), std::string::npos) << rig.screen.bytes;
    }
  }
}

// An empty base name is not an empty answer: ".prg" was typed, so the run goes on, and the
// listings are named by their extensions alone. The CR answers the graphics question with its
// default, no.
TEST(RunDriver, DotPrgAloneGivesAnEmptyBaseName) {
  RunRig rig(".prg\nyy\r");
  rig.files.files[".prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{".prg", ".txt", ".htm"}));
}

// Four ways to an empty answer: Enter alone, blanks, the end of input and a pair of quotes. Each
// is a normal way out with the success status, not an error.
TEST(RunDriver, EmptyAnswerEndsTheRunAndOpensNothing) {
  for (const std::string typed : {"\nyy", "   \r\nyy", "", "\"\"\nyy"}) {
    RunRig rig(typed);
    EXPECT_EQ(rig.run(), kExitSuccess) << testing::PrintToString(typed);
    EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
    const std::string& shown = rig.screen.bytes;
    EXPECT_EQ(shown.find("Press any key"), std::string::npos);
    EXPECT_EQ(shown.substr(0, kBanner.size() + 2), kBanner + "\n\n");
    // The last place where the prompt occurs is right after the banner and its two line ends, so
    // it was shown once and not asked again.
    EXPECT_EQ(shown.rfind("Enter .PRG file name ? "), kBanner.size() + 2);
  }
  RunRig rig("\n");
  rig.run();
  EXPECT_EQ(rig.screen.bytes, kBanner + "\n\nEnter .PRG file name ? \n");
}

// The site's value is printed as eight hex digits from the highest down, with a colon after the
// fourth: 0x0C310044 becomes 0C31:0044. The two blanks after the module name are its padding to
// eight characters and the one that begins " at address".
TEST(RunDriver, FatalErrorLineNamesTheModuleAndTheCodeLocation) {
  const struct {
    const char* message;
    FaultSite site;
    const char* line;
  } cases[] = {
      {"File not found", FaultSite::kOpenProgram, "File not found in module LUMVANE  at address 0C31:0044"},
      {"Disk full", FaultSite::kWriteListing, "Disk full in module LUMVANE  at address 0C31:02B6"},
      {"Illegal function call", FaultSite::kConsoleSetup,
       "Illegal function call in module LUMVANE  at address 0BA4:0012"},
      {"Input past end of file", FaultSite::kConsoleInput,
       "Input past end of file in module LUMVANE  at address 0BA4:01C6"},
  };
  for (const auto& c : cases) EXPECT_EQ(fatalErrorLine(c.message, c.site), c.line);
}

TEST(RunDriver, OpenFailureOfAListingEndsTheRunWithItsMessage) {
  RunRig rig("game\nyy\r");
  rig.files.files["game.prg"] = kHelloProgram;
  rig.files.files["game.txt"] = "an old listing";
  // The text file is opened before the page, so by the time this failure comes the old listing has
  // already been emptied. The run does not bring it back; abandon just closes the file.
  rig.files.failOpen("game.htm", RunError("Path/File access error", FaultSite::kOpenListing));
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.files.files["game.txt"], "") << "opened before the failure: emptied, nothing written";
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{"game.prg", "game.txt", "game.htm"}));
  EXPECT_EQ(rig.files.closed, std::vector<std::string>{"game.txt"}) << "the open text listing is closed";
  const std::string tail = "\nPath/File access error in module LUMVANE  at address 0C31:0172\n";
  ASSERT_GE(rig.screen.bytes.size(), tail.size());
  EXPECT_EQ(rig.screen.bytes.substr(rig.screen.bytes.size() - tail.size()), tail);
}

TEST(RunDriver, ListingWriteFailureKeepsWhatWasWritten) {
  RunRig rig("game\nyy\r");
  rig.files.files["game.prg"] = kHelloProgram;
  // Room for 5 bytes leaves "10 PR" of the line "10 PRINT "HI"". What was written stays in the
  // file; a failed run does not delete its partial listing.
  rig.files.limitRoom("game.txt", 5);
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.files.files["game.txt"], "10 PR");
  EXPECT_EQ(rig.files.closed, (std::vector<std::string>{"game.htm", "game.txt"}));
  EXPECT_NE(rig.files.files["game.htm"].find("PRINT"), std::string::npos)
      << "the page was finished and closed first";
  const std::string tail = "Press any key to exit.\n";
  EXPECT_EQ(rig.screen.bytes.find(tail), std::string::npos) << "the report replaces the closing prompt";
  const std::string report = "\nDisk full in module LUMVANE  at address 0C31:02B6\n";
  ASSERT_GE(rig.screen.bytes.size(), report.size());
  EXPECT_EQ(rig.screen.bytes.substr(rig.screen.bytes.size() - report.size()), report);
}

TEST(RunDriver, BreakShowsBreakRightAfterTheTypedText) {
  // The literal is split because "e" is a hex digit: written in one piece, the escape would run on
  // and be read as \x3e instead of the break byte followed by "e".
  RunRig rig(
      "gam\x03"
      "e\nyy");
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes, kBanner + "\n\nEnter .PRG file name ? gam*Break*");
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
}

TEST(RunDriver, BreakAtTheImagePathClosesNothingOpen) {
  // The answers are no text file, a page, and graphics, which leads to the image path, where the
  // break comes. The program is read after the last question, so even that file has not been
  // opened.
  RunRig rig("game\nnyy\x03");
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{}) << "all questions come before any file is opened";
  const std::string tail = "HTML image path or [ENTER]    ? *Break*";
  ASSERT_GE(rig.screen.bytes.size(), tail.size());
  EXPECT_EQ(rig.screen.bytes.substr(rig.screen.bytes.size() - tail.size()), tail);
}

TEST(RunDriver, InteractiveReportWaitsForAKeyAfterDroppingTypedAhead) {
  // Keys typed before the report are dropped; the key after the pause ends the run.
  RunRig rig(std::vector<std::string>{"nope\ryn", "zz", ScriptedKeyboard::kPause, "k"}, true);
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_TRUE(rig.keyboard.drained()) << "the closing key was read, after the typed-ahead ones were dropped";
  const std::string tail =
      "HTML output file   [Y]es/[n]o ?\r\n"
      "\r\n"
      "File not found in module LUMVANE  at address 0C31:0044\r\n"
      "\r\n"
      "Hit any key to return to system\r\n";
  const std::string& shown = rig.screen.bytes;
  ASSERT_GE(shown.size(), tail.size());
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
}

TEST(RunDriver, InteractiveBreakWaitsForAKeyToo) {
  RunRig rig(std::vector<std::string>{"ab\x03", ScriptedKeyboard::kPause, "k"}, true);
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_TRUE(rig.keyboard.drained());
  // The column is 23 for the prompt plus 2 for "ab". "*Break*" gets no line end of its own, so the
  // one written before the wait line just ends it; after an error report the same line end leaves
  // an empty line.
  const std::string tail =
      "Enter .PRG file name ? ab\r\x1b[25C*Break*\r\nHit any key to return to system\r\n";
  const std::string& shown = rig.screen.bytes;
  ASSERT_GE(shown.size(), tail.size());
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
}

TEST(RunDriver, ReportDoesNotWaitWhenNotInteractive) {
  // Output redirected: no wait line, and the key after the report is never read.
  RunRig rig(std::vector<std::string>{"nope\nyn", "k"});
  // Input from a terminal is not enough for the run to be interactive while the output goes
  // elsewhere; otherwise the run would wait behind a message that the person at the keys cannot
  // see.
  rig.mode.inputTerminal = true;
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes.find("Hit any key"), std::string::npos);
  EXPECT_FALSE(rig.keyboard.drained());
}

TEST(RunDriver, EachByteAfterTheDialogueIsOnePollAndEscStopsTheListing) {
  // 10 PRINT, 20 PRINT, 30 PRINT.
  const std::string program(
      "\x01\x10\x07\x10\x0a\x00\x99\x00\x0d\x10\x14\x00\x99\x00\x13\x10\x1e\x00\x99\x00\x00\x00", 22);
  // `closingKeyWaiting` is true when a key typed ahead is left over once the listing has ended.
  struct Case {
    std::string afterDialogue;
    std::string listing;
    bool closingKeyWaiting;
  };
  const Case cases[] = {
      {"", "10 PRINT\n20 PRINT\n30 PRINT\n", false},
      {"\x1b", "10 PRINT\n", false},
      {"x\x1b", "10 PRINT\n20 PRINT\n", false},
      {"xyz", "10 PRINT\n20 PRINT\n30 PRINT\n", false},
      // The poll after the end link takes a key too.
      {"wxyz", "10 PRINT\n20 PRINT\n30 PRINT\n", false},
      {"wxyzq", "10 PRINT\n20 PRINT\n30 PRINT\n", true},
      {"\x1bq", "10 PRINT\n", true},
  };
  for (const Case& c : cases) {
    // Each poll that finds no key passes one pause; the closing wait passes them all and takes "k".
    const std::string& pause = ScriptedKeyboard::kPause;
    // Both listings are refused with "nn", so the keys after them go straight to the polls. Four
    // pauses match the four polls of a listing that runs to its end with no key waiting.
    RunRig rig(std::vector<std::string>{"game\nnn" + c.afterDialogue, pause, pause, pause, pause, "k"});
    rig.files.files["game.prg"] = program;
    EXPECT_EQ(rig.run(), kExitSuccess);
    const std::string expected =
        "HTML output file   [Y]es/[n]o ?\nLOAD address $1001\n" + c.listing + "Press any key to exit.\n";
    const std::string& shown = rig.screen.bytes;
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected)
        << testing::PrintToString(c.afterDialogue);
    // A key still waiting ends the closing wait at once, so "k" is never read.
    EXPECT_EQ(rig.keyboard.drained(), !c.closingKeyWaiting) << testing::PrintToString(c.afterDialogue);
  }
}

TEST(RunDriver, FailingScreenEndsTheRunWithoutWaiting) {
  // The room ends inside the banner, before the first question could lead to any file.
  StringSink screen(20);
  ScriptedKeyboard keyboard("game\nyy\r");
  FakeTerminalMode mode(true, true);
  TextConsole console(screen, keyboard, mode);
  MemoryFileSystem files;
  files.files["game.prg"] = kHelloProgram;
  // No ErrorOutput is given, so its sink is null and the report goes nowhere once the screen
  // fails. Failures in the report and in the wait after it are swallowed, so the exit status still
  // comes back.
  EXPECT_EQ(runLumvane(console, files), kExitFailure);
  EXPECT_EQ(screen.bytes, kBanner.substr(0, 20));
  EXPECT_EQ(files.opened, std::vector<std::string>{});
  EXPECT_EQ(mode.leaveCalls, 1);
}

TEST(RunDriver, ConsoleSetUpFailureIsReportedBeforeTheBanner) {
  RunRig rig("game\nyy");
  rig.mode.outputTerminal = true;
  rig.mode.failEnter = true;
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitFailure);
  // This report comes from the driver's separate handler for set-up: it has its line end on both
  // sides but no closing wait, because the keyboard was not taken over.
  EXPECT_EQ(rig.screen.bytes, "\nIllegal function call in module LUMVANE  at address 0BA4:0012\n");
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
  EXPECT_EQ(rig.keyboard.readCalls, 0) << "no key is read from a terminal that was not set up";
}

}  // namespace

}  // namespace lumvane
