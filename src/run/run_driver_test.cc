#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_terminal_mode.h"
#include "memory_file_system.h"
#include "platform/text_console.h"
#include "scripted_keyboard.h"
#include "string_sink.h"

namespace {

// 10 PRINT "HI", loaded at $1001.
const std::string kHelloProgram("\x01\x10\x0c\x10\x0a\x00\x99\x20\x22\x48\x49\x22\x00\x00\x00", 15);
// 10 PRINT "{CLR}": a control character, shown as an image in the page with graphics.
const std::string kClearProgram("\x01\x10\x0b\x10\x0a\x00\x99\x22\x93\x22\x00\x00\x00", 13);

const std::string kBanner = "Quorlith v1.45. " + std::string(kMakerNotice);

/// One run of the program on a console made of fakes: keys from `chunks`, files in memory.
struct RunRig {
  explicit RunRig(std::vector<std::string> chunks, bool terminals = false)
      : keyboard(std::move(chunks)), mode(terminals, terminals), console(screen, keyboard, mode) {}
  explicit RunRig(std::string typed, bool terminals = false)
      : RunRig(std::vector<std::string>{std::move(typed)}, terminals) {}

  int run() {
    const int status = runLumvane(console, files);
    EXPECT_GE(mode.leaveCalls, 1) << "the terminal is given back on every way out";
    return status;
  }

  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode;
  TextConsole console;
  MemoryFileSystem files;
};

TEST(RunDriver, WholeRunInPlainText) {
  RunRig rig("game\nyn");
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.screen.bytes, kBanner +
                                  "\n"
                                  "\n"
                                  "Enter .PRG file name ? game\n"
                                  "Text output file   [Y]es/[n]o ?\n"
                                  "HTML output file   [Y]es/[n]o ?\n"
                                  "LOAD address $1001\n"
                                  "10 PRINT \"HI\"\n"
                                  "Press any key to exit.\n");
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{"game.prg", "game.txt"}));
  EXPECT_EQ(rig.files.readLimits, std::vector<std::size_t>{32767});
  EXPECT_EQ(rig.files.files["game.txt"], "10 PRINT \"HI\"\r\n");
  EXPECT_EQ(rig.files.closed, std::vector<std::string>{"game.txt"});
  EXPECT_FALSE(rig.files.exists("game.htm"));
}

TEST(RunDriver, GraphicsAndImagePathAreAskedOnlyAfterHtmlYes) {
  RunRig rig("GAME.prg\r\nnyyimg/\r\n");
  rig.files.files["GAME.prg"] = kClearProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.screen.bytes, kBanner +
                                  "\n"
                                  "\n"
                                  "Enter .PRG file name ? GAME.prg\n"
                                  "Text output file   [Y]es/[n]o ?\n"
                                  "HTML output file   [Y]es/[n]o ?\n"
                                  "HTML file graphics [y]es/[N]o ?\n"
                                  "HTML image path or [ENTER]    ? img/\n"
                                  "LOAD address $1001\n"
                                  "10 PRINT\"{CLR}\"\n"
                                  "Press any key to exit.\n");
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{"GAME.prg", "GAME.htm"}));
  EXPECT_NE(rig.files.files["GAME.htm"].find("<IMG SRC=img/"), std::string::npos) << rig.files.files["GAME.htm"];
}

TEST(RunDriver, FilesOpenInOrderProgramTextHtmlAndCloseHtmlFirst) {
  // Text yes, HTML yes, graphics no, as a script would answer through a pipe.
  RunRig rig("game\nyyn");
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{"game.prg", "game.txt", "game.htm"}));
  EXPECT_EQ(rig.files.closed, (std::vector<std::string>{"game.htm", "game.txt"}));
  EXPECT_EQ(rig.files.files["game.txt"], "10 PRINT \"HI\"\r\n");
  EXPECT_NE(rig.files.files["game.htm"].find("PRINT"), std::string::npos);
}

TEST(RunDriver, DotPrgAloneGivesAnEmptyBaseName) {
  RunRig rig(".prg\nyy\r");
  rig.files.files[".prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.files.opened, (std::vector<std::string>{".prg", ".txt", ".htm"}));
}

TEST(RunDriver, EmptyAnswerEndsTheRunAndOpensNothing) {
  for (const std::string typed : {"\nyy", "   \r\nyy", "", "\"\"\nyy"}) {
    RunRig rig(typed);
    EXPECT_EQ(rig.run(), kExitSuccess) << testing::PrintToString(typed);
    EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
    const std::string& shown = rig.screen.bytes;
    EXPECT_EQ(shown.find("Press any key"), std::string::npos);
    EXPECT_EQ(shown.substr(0, kBanner.size() + 2), kBanner + "\n\n");
    EXPECT_EQ(shown.rfind("Enter .PRG file name ? "), kBanner.size() + 2);
  }
  RunRig rig("\n");
  rig.run();
  EXPECT_EQ(rig.screen.bytes, kBanner + "\n\nEnter .PRG file name ? \n");
}

TEST(RunDriver, MissingProgramIsFileNotFoundAndNoListingIsCreated) {
  RunRig rig("nope\nyn");
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes, kBanner +
                                  "\n"
                                  "\n"
                                  "Enter .PRG file name ? nope\n"
                                  "Text output file   [Y]es/[n]o ?\n"
                                  "HTML output file   [Y]es/[n]o ?\n"
                                  "\n"
                                  "File not found in module LUMVANE  at address 0C31:0044\n");
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{"nope.prg"});
  EXPECT_FALSE(rig.files.exists("nope.prg"));
  EXPECT_FALSE(rig.files.exists("nope.txt"));
  EXPECT_FALSE(rig.files.exists("nope.htm"));
}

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
  rig.files.limitRoom("game.txt", 5);
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.files.files["game.txt"], "10 PR");
  EXPECT_EQ(rig.files.closed, (std::vector<std::string>{"game.htm", "game.txt"}));
  EXPECT_NE(rig.files.files["game.htm"].find("PRINT"), std::string::npos) << "the page was finished and closed first";
  const std::string tail = "Press any key to exit.\n";
  EXPECT_EQ(rig.screen.bytes.find(tail), std::string::npos) << "the report replaces the closing prompt";
  const std::string report = "\nDisk full in module LUMVANE  at address 0C31:02B6\n";
  ASSERT_GE(rig.screen.bytes.size(), report.size());
  EXPECT_EQ(rig.screen.bytes.substr(rig.screen.bytes.size() - report.size()), report);
}

TEST(RunDriver, EndOfInputAtAQuestionIsInputPastEndOfFile) {
  RunRig rig("game\ny");
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes, kBanner +
                                  "\n"
                                  "\n"
                                  "Enter .PRG file name ? game\n"
                                  "Text output file   [Y]es/[n]o ?\n"
                                  "HTML output file   [Y]es/[n]o ?\n"
                                  "\n"
                                  "Input past end of file in module LUMVANE  at address 0BA4:01C6\n");
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
}

TEST(RunDriver, BreakShowsBreakRightAfterTheTypedText) {
  RunRig rig("gam\x03" "e\nyy");
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes, kBanner + "\n\nEnter .PRG file name ? gam*Break*");
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
}

TEST(RunDriver, BreakAtTheImagePathClosesNothingOpen) {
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
  const std::string tail = "Enter .PRG file name ? ab\r\x1b[25C*Break*\r\nHit any key to return to system\r\n";
  const std::string& shown = rig.screen.bytes;
  ASSERT_GE(shown.size(), tail.size());
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
}

TEST(RunDriver, ReportDoesNotWaitWhenNotInteractive) {
  // Output redirected: no wait line, and the key after the report is never read.
  RunRig rig(std::vector<std::string>{"nope\nyn", "k"});
  rig.mode.inputTerminal = true;
  EXPECT_EQ(rig.run(), kExitFailure);
  EXPECT_EQ(rig.screen.bytes.find("Hit any key"), std::string::npos);
  EXPECT_FALSE(rig.keyboard.drained());
}

TEST(RunDriver, InteractiveRunInColourEndsAfterTheClosingKey) {
  RunRig rig(std::vector<std::string>{"game\ryn", "k"}, true);
  rig.files.files["game.prg"] = kHelloProgram;
  EXPECT_EQ(rig.run(), kExitSuccess);
  EXPECT_EQ(rig.screen.bytes, kBanner +
                                  "\r\n"
                                  "\r\n"
                                  "Enter .PRG file name ? game\r\x1b[27C\r\n"
                                  "Text output file   [Y]es/[n]o ?\r\n"
                                  "HTML output file   [Y]es/[n]o ?\r\n"
                                  "LOAD address $1001\r\n"
                                  "\x1b[34m10 \x1b[31mPRINT \x1b[32m\"HI\"\r\n"
                                  "\x1b[97mPress any key to exit.\r\n");
  EXPECT_TRUE(rig.keyboard.drained());
}

TEST(RunDriver, EachByteAfterTheDialogueIsOnePollAndEscStopsTheListing) {
  // 10 PRINT, 20 PRINT, 30 PRINT.
  const std::string program("\x01\x10\x07\x10\x0a\x00\x99\x00\x0d\x10\x14\x00\x99\x00\x13\x10\x1e\x00\x99\x00\x00\x00", 22);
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
    RunRig rig(std::vector<std::string>{"game\nnn" + c.afterDialogue, pause, pause, pause, pause, "k"});
    rig.files.files["game.prg"] = program;
    EXPECT_EQ(rig.run(), kExitSuccess);
    const std::string expected = "HTML output file   [Y]es/[n]o ?\nLOAD address $1001\n" + c.listing + "Press any key to exit.\n";
    const std::string& shown = rig.screen.bytes;
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected) << testing::PrintToString(c.afterDialogue);
    // A key still waiting ends the closing wait at once, so "k" is never read.
    EXPECT_EQ(rig.keyboard.drained(), !c.closingKeyWaiting) << testing::PrintToString(c.afterDialogue);
  }
}

TEST(RunDriver, FailingScreenEndsTheRunWithoutWaiting) {
  StringSink screen(20);
  ScriptedKeyboard keyboard("game\nyy\r");
  FakeTerminalMode mode(true, true);
  TextConsole console(screen, keyboard, mode);
  MemoryFileSystem files;
  files.files["game.prg"] = kHelloProgram;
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
  EXPECT_EQ(rig.screen.bytes, "\nIllegal function call in module LUMVANE  at address 0BA4:0012\n");
  EXPECT_EQ(rig.files.opened, std::vector<std::string>{});
  EXPECT_EQ(rig.keyboard.readCalls, 0) << "no key is read from a terminal that was not set up";
}

}  // namespace
