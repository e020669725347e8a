/*
 * Runs whole command lines through runCommandLine against a host made of in-memory files, a
 * scripted input and two string sinks, then compares the exit status, the exact bytes of both
 * streams and the files left behind. A test fills the file system and adjusts the host first,
 * since the run reads both only when the fixture is called. The lists of opened and closed names
 * show what a run touched and in which order, which the output alone cannot tell. Expected texts
 * are spelled out byte for byte, so a changed message, header or line end fails here.
 */
#include "run/command_line_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/container_builder.h"
#include "testing/memory_file_system.h"
#include "testing/program_file.h"
#include "testing/scripted_keyboard.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// 10 PRINT "HI" / 20 GOTO 10
const std::string kProgram = programFile({{10, "\x99 \"HI\""}, {20, "\x89 10"}});
// Standard output gets the load address first and plain line feeds, unlike the text file below.
const std::string kListing = "LOAD address $1001\n10 PRINT \"HI\"\n20 GOTO 10\n";
// The text file ends its lines with CR LF and has no load address line unless --exact is given.
const std::string kTextFile = "10 PRINT \"HI\"\r\n20 GOTO 10\r\n";

// One run of the command line on files in memory.
struct Batch {
  MemoryFileSystem files;
  StringSink output;
  StringSink errors;
  ScriptedKeyboard input;
  // Points at the sinks, input and files beside it, so a Batch has to stay where it was built: a
  // copy's host would still point into the original.
  CommandLineHost host;
  // No exit status has this value, so a test that forgot to run anything cannot pass for success.
  int status = -1;

  Batch() {
    host.standardOutput = &output;
    host.standardError = &errors;
    host.standardInput = &input;
    host.files = &files;
  }

  // May be called again on the same fixture: files and both sinks keep what earlier runs left, so
  // expected output adds up, while `status` is that of the last run only.
  Batch& operator()(const std::vector<std::string>& arguments) {
    status = runCommandLine(arguments, host);
    return *this;
  }
};

TEST(CommandLineRun, ListsOneFileOnStandardOutputAndWritesOnlyWhatIsAskedFor) {
  Batch run;
  run.files.files["game.prg"] = kProgram;
  run({"game.prg"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(kListing, run.output.bytes);
  EXPECT_EQ("", run.errors.bytes);
  // No listing file was opened, because no option asked for one. A lone FILE also gets no header.
  EXPECT_EQ(std::vector<std::string>{"game.prg"}, run.files.opened);
}

TEST(CommandLineRun, NamesTheFilesAsTheDialogueDoes) {
  struct Case {
    std::string operand;
    std::string program;  // the file that holds it
    std::string text;     // the listing named after the operand
  };
  // Only one final ".prg" is dropped, in any mix of case, so "x/game.prg.prg" keeps its first one
  // and "foo.bin" keeps its whole name. For ".prg" nothing is left before the extension, which
  // gives ".txt".
  const Case cases[] = {
      {"game", "game.prg", "game.txt"},      {"game.prg", "game.prg", "game.txt"},
      {"GAME.PRG", "GAME.PRG", "GAME.txt"},  {"game.Prg", "game.Prg", "game.txt"},
      {"foo.bin", "foo.bin", "foo.bin.txt"}, {"x/game.prg.prg", "x/game.prg.prg", "x/game.prg.txt"},
      {"game", "game", "game.txt"},          {".prg", ".prg", ".txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    Batch run;
    run.files.files[c.program] = kProgram;
    // With -q the run passes no console listing, yet the text file must still be complete.
    run({"-t", "-q", c.operand});
    EXPECT_EQ(0, run.status) << run.errors.bytes;
    EXPECT_EQ("", run.output.bytes);
    EXPECT_EQ(kTextFile, run.files.files[c.text]);
  }
}

TEST(CommandLineRun, AFileThatExistsIsReadAsItIsEvenBesideOneWithTheExtension) {
  Batch run;
  run.files.files["game"] = programFile({{5, "\x80"}});
  run.files.files["game.prg"] = kProgram;
  run({"-t", "-q", "game"});
  EXPECT_EQ("5 END\r\n", run.files.files["game.txt"]);
  // "game.prg" is missing from the list: the name with the extension is tried only after the plain
  // name was not found.
  EXPECT_EQ((std::vector<std::string>{"game", "game.txt"}), run.files.opened);
}

TEST(CommandLineRun, WritesTheListingFilesIntoTheOutputFolder) {
  // A separator is added only when the folder does not end in one, so both spellings lead to
  // "out/game.txt". The operand's own folder "in/" is cut off first.
  for (const std::string folder : {"out", "out/"}) {
    SCOPED_TRACE(folder);
    Batch run;
    run.files.files["in/game.prg"] = kProgram;
    run({"-tp", "-q", "-o", folder, "in/game.prg"});
    EXPECT_EQ(0, run.status) << run.errors.bytes;
    EXPECT_EQ(kTextFile, run.files.files["out/game.txt"]);
    // The page names the program as it was given.
    EXPECT_EQ(0u, run.files.files["out/game.htm"].find(
                      "<HTML><HEAD><TITLE>in/game.prg for the Vic 20</TITLE></HEAD>\r\n"));
    EXPECT_FALSE(run.files.exists("in/game.txt"));
  }
}

TEST(CommandLineRun, ManyFilesComeWithHeadersAndABlankLineBetween) {
  Batch run;
  run.files.files["a.prg"] = kProgram;
  // The second argument moves the program to another load address, so the second listing cannot be
  // mistaken for a repeat of the first.
  run.files.files["b.prg"] = programFile({{5, "\x80"}}, 0x1201);
  run({"a", "b.prg"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("==> a <==\n" + kListing + "\n==> b.prg <==\nLOAD address $1201\n5 END\n", run.output.bytes);
}

TEST(CommandLineRun, AFailedFileIsNamedAndTheRestAreStillListed) {
  Batch run;
  run.files.files["a.prg"] = kProgram;
  run.files.files["c.prg"] = kProgram;
  // Opening the listing files comes before the header is written, so "c" leaves no header behind.
  // This fault site also makes the message name the listing file and not the program.
  run.files.failOpen("c.txt", RunError("Path/File access error", FaultSite::kOpenListing));
  run({"-t", "a", "missing", "b.prg", "c"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "lumvane: missing: File not found\n"
      "lumvane: b.prg: File not found\n"
      "lumvane: c.txt: Path/File access error\n",
      run.errors.bytes);
  // Only what was listed has a header.
  EXPECT_EQ("==> a <==\n" + kListing, run.output.bytes);
  EXPECT_EQ(kTextFile, run.files.files["a.txt"]);
}

// One run reuses its byte buffer, program object and walk room for every FILE, so a failure or a
// warning in one must leave nothing for the next.
TEST(CommandLineRun, EachProgramsFilesAndLinksAreItsOwnWhateverCameBefore) {
  Batch run;
  std::string stale = kProgram;
  // Bytes 0 and 1 are the load address, so byte 2 is the low half of the first line's link.
  stale[2] = 0x00;  // the first line's link points elsewhere
  run.files.files["full.prg"] = kProgram;
  run.files.files["nopage.prg"] = kProgram;
  run.files.files["stale.prg"] = stale;
  run.files.files["good.prg"] = programFile({{5, "\x80"}});
  // Room for exactly "LOAD ", so writing fails partway through the first line, after both files
  // were opened.
  run.files.limitRoom("full.txt", 5);
  run.files.failOpen("nopage.htm", RunError("Path/File access error", FaultSite::kOpenListing));
  run({"--exact", "-tp", "-q", "full", "nopage", "stale", "good"});
  // The two failures set this; the stale link is only a warning and would leave the status at 0.
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "lumvane: full: Disk full\n"
      "lumvane: nopage.htm: Path/File access error\n"
      "lumvane: stale: warning: 1 stored link does not point at the next line; a program made from this "
      "listing gets links that do\n",
      run.errors.bytes);
  EXPECT_EQ("LOAD ", run.files.files["full.txt"]);
  EXPECT_EQ("", run.files.files["nopage.txt"]) << "created before the page failed, and closed";
  EXPECT_EQ("LOAD address $1001\r\n5 END\r\n", run.files.files["good.txt"]);
  const std::string& page = run.files.files["good.htm"];
  EXPECT_EQ(0u, page.find("<HTML><HEAD><TITLE>good.prg for the Vic 20</TITLE></HEAD>\r\n")) << page;
  EXPECT_EQ(page.size() - std::string("</BODY></HTML>\r\n").size(), page.rfind("</BODY></HTML>\r\n"));
  EXPECT_EQ(page.find("HI"), std::string::npos) << "nothing of the programs before";
  // Files of a failed program are closed too. "nopage.htm" is absent because it never opened.
  EXPECT_EQ((std::vector<std::string>{"full.htm", "full.txt", "nopage.txt", "stale.htm", "stale.txt",
                                      "good.htm", "good.txt"}),
            run.files.closed);
}

TEST(CommandLineRun, AProgramPastTheSizeLimitKeepsItsLinesAndEndsItsLastOne) {
  // One line whose body runs past the 32,767th byte.
  std::string big = programFile({{10, "\x8f"}});
  // Keeps the load address, the link and the line number, and drops the body and the end marks, so
  // the REM added next never ends.
  big.resize(2 + 4);
  big += '\x8f';
  big.append(40000, 'A');
  Batch run;
  run.files.files["big.prg"] = big;
  run.files.files["ok.prg"] = kProgram;
  run({"-q", "big", "ok"});
  // Run again without -q to see the listing; the errors of both runs gather in one sink, hence the
  // message twice.
  run({"big"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("lumvane: big: Bad record number\nlumvane: big: Bad record number\n", run.errors.bytes);
  const std::string& out = run.output.bytes;
  ASSERT_GT(out.size(), 2u);
  EXPECT_EQ(0u, out.find("LOAD address $"));
  // The line feed is added when the failure is reported, so that the message does not start in the
  // middle of a listing line.
  EXPECT_EQ("AA\n", out.substr(out.size() - 3));
}

TEST(CommandLineRun, ReadsTheProgramFromStandardInput) {
  Batch run;
  run.input = ScriptedKeyboard(kProgram);
  run({"-"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(kListing, run.output.bytes);
  // Standard input is read through its own source and never looked up as a file named "-".
  EXPECT_TRUE(run.files.opened.empty());
}

TEST(CommandLineRun, ColoursOnlyWhenAskedOrOnATerminalWithoutNoColor) {
  struct Case {
    std::string option;
    bool terminal;
    bool noColor;
    bool coloured;
  };
  // "--color" alone means always, and always wins over both NO_COLOR and the lack of a terminal;
  // auto needs a terminal and no NO_COLOR.
  const Case cases[] = {
      {"--color=auto", false, false, false}, {"--color=auto", true, false, true},
      {"--color=auto", true, true, false},   {"--color=always", false, true, true},
      {"--color=never", true, false, false}, {"--color", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + (c.terminal ? " terminal" : "") + (c.noColor ? " NO_COLOR" : ""));
    Batch run;
    run.files.files["game.prg"] = kProgram;
    run.host.outputIsTerminal = c.terminal;
    run.host.noColor = c.noColor;
    run({c.option, "game"});
    EXPECT_EQ(c.coloured, run.output.bytes.find('\x1b') != std::string::npos) << run.output.bytes;
  }
}

TEST(CommandLineRun, MistakesInTheOptionsWriteNothingAndExitWithTwo) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-x", "game"}, {"-t", "-"}, {"game", "-o"}, {"--color=maybe", "game"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    Batch run;
    run.files.files["game.prg"] = kProgram;
    run(arguments);
    EXPECT_EQ(kExitUsage, run.status);
    EXPECT_EQ("", run.output.bytes);
    EXPECT_NE(run.errors.bytes.find("\nTry 'lumvane --help'.\n"), std::string::npos) << run.errors.bytes;
    // "game.prg" exists, so an empty list shows that the arguments are judged before any file is
    // touched.
    EXPECT_TRUE(run.files.opened.empty());
  }
}

TEST(CommandLineRun, HelpAndVersionGoToStandardOutput) {
  Batch run;
  run({"--version"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("lumvane 1.45\n", run.output.bytes);
  // A fresh fixture, as the first one's output still holds the version text.
  Batch help;
  help({"-h"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(0u, help.output.bytes.find("Usage: lumvane [OPTION]... FILE...\n"));
  EXPECT_EQ("", help.errors.bytes);
}

TEST(CommandLineRun, StandardOutputThatFailsEndsTheRun) {
  Batch run;
  run.files.files["a.prg"] = kProgram;
  StringSink full(10);
  run.host.standardOutput = &full;
  run({"a", "a", "a"});
  EXPECT_EQ(1, run.status);
  // One message for three operands: the failed output stops the loop and also skips the final
  // flush, which would report it again.
  EXPECT_EQ("lumvane: standard output: Disk full\n", run.errors.bytes);
}

TEST(CommandLineRun, ShowsProgressOnATerminalOnlyOnceTheWorkHasTakenASecond) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "not a terminal");
    Batch run;
    run.files.files["a.prg"] = kProgram;
    run.host.errorIsTerminal = terminal;
    // Each look at the clock finds another 600 ms gone.
    std::uint64_t now = 0;
    // The clock is asked once at the start and once before each FILE. Steps of 600 ms exceed the
    // 100 ms between updates, so only the one-second delay holds a line back.
    run.host.clockMs = [&now] { return now += 600; };
    run({"-q", "a", "missing", "a"});
    if (!terminal) {
      EXPECT_EQ("lumvane: missing: File not found\n", run.errors.bytes);
      EXPECT_EQ(0u, now) << "the clock is not even asked";
      continue;
    }
    // Started at 600: 1200 is too soon, 1800 shows 1/3, 2400 shows 2/3; erased before the message
    // and at the end.
    EXPECT_EQ(
        "\rlumvane: 1/3 missing"
        "\r" +
            std::string(20, ' ') +
            "\r"
            "lumvane: missing: File not found\n"
            "\rlumvane: 2/3 a"
            "\r" +
            std::string(14, ' ') + "\r",
        run.errors.bytes);
  }
}

TEST(CommandLineRun, ListsEachProgramOfAContainerUnderItsHeaderIntoFilesNamedAfterIt) {
  DiskBuilder disk(35);
  disk.addFile("GAME", kProgram);
  // A sequential file, which must be passed over without a header or a message.
  disk.addFile("NOTES", "seq", 0x81);
  // Shifted letters, shown as "GAME" where the first file shows as "game". Names differing only in
  // case still need separate listing files, hence "game~2.txt".
  disk.addFile("\xC7\xC1\xCD\xC5", programFile({{5, "\x80"}}));
  // The slash belongs to the program's name and becomes "_" in the file name, so it does not point
  // into a folder.
  const std::string tape = tapeArchiveOf({{"TAPE/ONE", 0x1001, kProgram.substr(2)}});
  for (const std::string folder : {"", "out"}) {
    SCOPED_TRACE(folder);
    Batch run;
    run.files.files["in/disk.d64"] = disk.image();
    run.files.files["tape.bin"] = tape;
    std::vector<std::string> arguments = {"-t", "in/disk.d64", "tape.bin"};
    if (!folder.empty()) arguments.insert(arguments.begin(), {"-o", folder});
    run(arguments);
    EXPECT_EQ(0, run.status) << run.errors.bytes;
    EXPECT_EQ("==> in/disk.d64:game <==\n" + kListing +
                  "\n==> in/disk.d64:GAME <==\nLOAD address $1001\n5 END\n" +
                  "\n==> tape.bin:tape/one <==\n" + kListing,
              run.output.bytes);
    // Without -o the listings go beside the container, not into the current folder.
    const std::string beside = folder.empty() ? "in/" : "out/";
    EXPECT_EQ(kTextFile, run.files.files[beside + "game.txt"]);
    EXPECT_EQ("5 END\r\n", run.files.files[beside + "game~2.txt"]);
    EXPECT_EQ(kTextFile, run.files.files[(folder.empty() ? "" : "out/") + std::string("tape_one.txt")]);
  }
}

TEST(CommandLineRun, ListsOneProgramOfAContainerNamedAfterAColon) {
  DiskBuilder disk(35);
  disk.addFile("GAME", kProgram);
  disk.addFile("GAME", programFile({{5, "\x80"}}));
  Batch run;
  run.files.files["disk.d64"] = disk.image();
  // No file has this name, so the part after the colon is looked up in the image; "~2" picks the
  // second of two equal names. One chosen program gets no header, while a whole container's
  // programs do.
  run({"-t", "disk.d64:game~2"});
  EXPECT_EQ(0, run.status) << run.errors.bytes;
  EXPECT_EQ("LOAD address $1001\n5 END\n", run.output.bytes);
  EXPECT_EQ("5 END\r\n", run.files.files["game~2.txt"]);

  Batch missing;
  missing.files.files["disk.d64"] = disk.image();
  // A missing program and a missing image read alike, each under the full operand as typed.
  missing({"disk.d64:other", "nothing.d64:game"});
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("lumvane: disk.d64:other: File not found\nlumvane: nothing.d64:game: File not found\n",
            missing.errors.bytes);
}

TEST(CommandLineRun, APc64FileIsListedAsTheProgramInIt) {
  Batch run;
  // The ".prg" name says nothing of the wrapping; the signature at the start of the bytes does.
  run.files.files["game.prg"] = pc64FileOf("GAME", kProgram);
  run({"-t", "game"});
  EXPECT_EQ(0, run.status) << run.errors.bytes;
  EXPECT_EQ(kListing, run.output.bytes);
  EXPECT_EQ(kTextFile, run.files.files["game.txt"]);
  // Read once, found by the name with the extension, as a program file is.
  EXPECT_EQ((std::vector<std::string>{"game", "game.prg", "game.txt"}), run.files.opened);
}

TEST(CommandLineRun, ADamagedContainerIsReportedAndTheRestIsListed) {
  DiskBuilder disk(35);
  disk.addFile("GAME", kProgram);
  const DiskBuilder::Place bad = disk.addFile("BAD", kProgram);
  // The first two bytes of a sector name the track and sector that follow; track 36 lies beyond
  // this 35-track disk.
  disk.sector(bad)[0] = 36;
  disk.sector(bad)[1] = 2;
  Batch run;
  run.files.files["disk.d64"] = disk.image();
  // Taken for a disk image by its name and refused by its size, so the message names the FILE
  // itself and not a program in it.
  run.files.files["short.d64"] = "short";
  run.files.files["game.prg"] = kProgram;
  run({"disk.d64", "short.d64", "game.prg"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("==> disk.d64:game <==\n" + kListing + "\n==> game.prg <==\n" + kListing, run.output.bytes);
  EXPECT_EQ(
      "lumvane: disk.d64:bad: Bad record number: bad's chain of sectors leaves the disk at track 36 sector "
      "2\n"
      "lumvane: short.d64: Bad record number: the disk image has 5 bytes, the size of no 1541, 1571 or 1581 "
      "disk\n",
      run.errors.bytes);
}

}  // namespace

}  // namespace lumvane
