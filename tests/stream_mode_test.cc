// The built program run with its standard streams on pipes, as a script runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_driver.h"
#include "run/run_options.h"
#include "testing/program_file.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "version.h"

namespace lumvane {

namespace {

// 10 PRINT "HI" / 20 GOTO 10 / 30 PRINT"{C=K}" / 40 END: the last but one holds a graphics character.
const std::string kProgram = programFile({
    {10, "\x99 \"HI\""},
    {20, "\x89 10"},
    {30, "\x99\"\xa1\""},
    {40, "\x80"},
});

// The listing as the text file holds it: CR LF line ends and no load line. kListing below is the
// same program as standard output shows it.
const std::string kTextListing = "10 PRINT \"HI\"\r\n20 GOTO 10\r\n30 PRINT\"{C=K}\"\r\n40 END\r\n";

std::string banner() {
  return "Quorlith v" + std::string(kVersionText) + ". " + std::string(kMakerNotice) + "\n\n";
}

// The letter in capitals is the answer that Enter gives: yes, yes and no for the three questions.
// A line end follows the question mark directly, because the key pressed is not shown.
const std::string kTextQuestion = "Text output file   [Y]es/[n]o ?\n";
const std::string kHtmlQuestion = "HTML output file   [Y]es/[n]o ?\n";
const std::string kGraphicsQuestion = "HTML file graphics [y]es/[N]o ?\n";
const std::string kListing = "LOAD address $1001\n10 PRINT \"HI\"\n20 GOTO 10\n30 PRINT\"{C=K}\"\n40 END\n";
const std::string kClosing = "Press any key to exit.\n";

// One whole run with every answer given in advance. The constructor returns when the run is over,
// and the folder lives as long as the object, so a test can still read the files written.
struct ScriptedRun {
  ScratchFolder folder;
  PipedResult result;

  explicit ScriptedRun(const std::string& input) {
    folder.write("game.prg", kProgram);
    PipedRun run;
    run.input = input;
    run.directory = folder.path();
    result = runPiped(run);
  }
};

// Makes control characters readable in failure messages; other bytes pass unchanged.
std::string printable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\x1b') {
      text += "\\e";
    } else {
      text += c;
    }
  }
  return text;
}

// The report's code location is the program's own choice; its form, "XXXX:XXXX" in upper-case
// hexadecimal at the end of the line, is not.
std::string withLocationsMasked(std::string output) {
  const std::string marker = " at address ";
  const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  // The search goes on one character after each find, so a marker that is not followed by a
  // location is passed over and cannot hold the loop.
  for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
    const std::size_t digits = at + marker.size();
    // Nine characters of location and a line end need 10 bytes; the length is tested first so that
    // the indexing stays inside the text. " at address 0A1F:00C3\n" passes, with ':' at offset 4
    // and the line end at offset 9.
    if (digits + 10 > output.size() || output[digits + 4] != ':' || output[digits + 9] != '\n') continue;
    bool hex = true;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 7, 8}) hex = hex && isHex(output[digits + i]);
    // The mask is as long as what it replaces, so later positions stay valid. A location of
    // another form stays as it is and fails the comparison.
    if (hex) output.replace(digits, 9, "XXXX:XXXX");
  }
  return output;
}

bool endsWith(const std::string& text, const std::string& end) {
  // The length comes first because the subtraction would wrap around for a text shorter than
  // `end`.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(StreamMode, ShowsPlainTextByteForByte) {
  // One line for the name, then a key for each question: text file yes, HTML file yes, graphics
  // no.
  ScriptedRun run("game\nyyn");
  EXPECT_TRUE(run.result.status.exitedWith(0)) << run.result.status;
  // The whole output is compared. The name appears after its prompt as if typed, though the input
  // is a pipe.
  EXPECT_EQ(banner() + "Enter .PRG file name ? game\n" + kTextQuestion + kHtmlQuestion + kGraphicsQuestion +
                kListing + kClosing,
            run.result.output);
  EXPECT_EQ("", run.result.errors);
  EXPECT_EQ(kTextListing, run.folder.read("game.txt"));
  const std::string page = run.folder.read("game.htm");
  // With graphics refused, the page spells the graphics character out in braces, as the text file
  // does.
  EXPECT_NE(
      page.find(
          "<FONT COLOR=blue> 30 </FONT><FONT COLOR=red>PRINT</FONT><FONT COLOR=green>\"{C=K}\"</FONT>\r\n"),
      std::string::npos)
      << page;
}

TEST(StreamMode, AnswersTypedIntoAPipeChooseTheFiles) {
  struct Case {
    const char* input;
    std::vector<std::string> files;
    const char* pageHolds;  // empty: no page expected
  };
  // A third "y" turns graphics on and brings one more line, the image path, which is put before
  // the picture's name as it stands: "img/" gives img/61.bmp and an empty line gives 61.bmp. In
  // "yy\n\r" the LF is no answer and the CR takes the default, no. The last three names all lead
  // to game.prg, whatever the case of the extension, the blanks around the name or the quotes.
  const Case cases[] = {
      {"game\nyyn", {"game.htm", "game.prg", "game.txt"}, "\"{C=K}\""},
      {"game\nyy\n\r", {"game.htm", "game.prg", "game.txt"}, "\"{C=K}\""},
      {"game\nyyy\n", {"game.htm", "game.prg", "game.txt"}, "<IMG SRC=61.bmp "},
      {"game\nyyYimg/\n", {"game.htm", "game.prg", "game.txt"}, "<IMG SRC=img/61.bmp "},
      {"game\nyn", {"game.prg", "game.txt"}, ""},
      {"game\nNyN", {"game.htm", "game.prg"}, "\"{C=K}\""},
      {"game\nnN", {"game.prg"}, ""},
      {"game.PRG\nYn", {"game.prg", "game.txt"}, ""},
      {"  game  \nyn", {"game.prg", "game.txt"}, ""},
      {"\"game\"\nyn", {"game.prg", "game.txt"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.input));
    ScriptedRun run(c.input);
    EXPECT_TRUE(run.result.status.exitedWith(0)) << run.result.status;
    EXPECT_EQ(c.files, run.folder.names());
    // Only the end is compared, since the name and the questions before it differ from case to
    // case.
    EXPECT_TRUE(endsWith(run.result.output, kListing + kClosing)) << printable(run.result.output);
    // The names check above has already settled whether this file should exist.
    if (run.folder.exists("game.txt")) {
      EXPECT_EQ(kTextListing, run.folder.read("game.txt"));
    }
    if (c.pageHolds[0] != '\0') {
      EXPECT_NE(run.folder.read("game.htm").find(c.pageHolds), std::string::npos);
    }
  }
}

TEST(StreamMode, TakesCrLfCrAndLfAsOneLineEndAndIgnoresLfAtQuestions) {
  // The plain form of the answers; every other input below must give the same output and files.
  const ScriptedRun reference("game\nyyn");
  // In the third input the LF after each key is dropped, or it would count as an answer to the
  // next question. In the fourth, the three CRs after the name are Enter at each question, which
  // means yes, yes and no. In the last, each LF belongs to the CR before it.
  const char* const inputs[] = {
      "game\r\nyyn", "game\ryyn", "game\n\ny\ny\nn\n", "game\n\r\r\r", "game\r\n\r\n\r\n\r",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(printable(input));
    ScriptedRun run(input);
    EXPECT_TRUE(run.result.status.exitedWith(0)) << run.result.status;
    EXPECT_EQ(reference.result.output, run.result.output);
    EXPECT_EQ(reference.folder.names(), run.folder.names());
    EXPECT_EQ(reference.folder.read("game.htm"), run.folder.read("game.htm"));
  }
}

TEST(StreamMode, EndOfInputEndsTheRunAtEachPoint) {
  struct Case {
    const char* input;
    int exitCode;
    std::string outputEnd;
    std::vector<std::string> files;
  };
  // The leading line end is for the screen, to close the line that was waiting for input; the
  // report on standard error comes without it.
  const std::string pastEnd = "\nInput past end of file in module LUMVANE  at address XXXX:XXXX\n";
  // No name, or one of blanks, is a quiet end with code 0. "game" without a line end still counts
  // as the name, and the run then fails at the first question left without an answer. After "y" or
  // "yy" no output file exists yet, so none is created before the questions are over. The end of
  // input at the image path counts as an empty path, and at the closing prompt as the key.
  const Case cases[] = {
      {"", 0, banner() + "Enter .PRG file name ? \n", {"game.prg"}},
      {"   \n", 0, banner() + "Enter .PRG file name ?    \n", {"game.prg"}},
      {"game", 1, "? game\n" + kTextQuestion + pastEnd, {"game.prg"}},
      {"game\ny", 1, kTextQuestion + kHtmlQuestion + pastEnd, {"game.prg"}},
      {"game\nyy", 1, kHtmlQuestion + kGraphicsQuestion + pastEnd, {"game.prg"}},
      {"game\nyyy",
       0,
       kGraphicsQuestion + "HTML image path or [ENTER]    ? \n" + kListing + kClosing,
       {"game.htm", "game.prg", "game.txt"}},
      {"game\nnn", 0, kHtmlQuestion + kListing + kClosing, {"game.prg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.input));
    ScriptedRun run(c.input);
    EXPECT_TRUE(run.result.status.exitedWith(c.exitCode)) << run.result.status;
    EXPECT_TRUE(endsWith(withLocationsMasked(run.result.output), c.outputEnd))
        << printable(run.result.output);
    EXPECT_EQ(c.files, run.folder.names());
    // Standard error is not the screen here, so it holds the report line, if any, and nothing else.
    const bool reported = c.exitCode != 0;
    // `pastEnd` has its location masked already, so the same masking makes the two comparable.
    EXPECT_EQ(reported ? pastEnd.substr(1) : "", withLocationsMasked(run.result.errors));
  }
}

TEST(StreamMode, BytesAfterTheAnswersArePolledOneAfterEachLine) {
  struct Case {
    const char* after;
    const char* listed;
  };
  const Case cases[] = {
      {"\x1b", "10 PRINT \"HI\"\r\n"},
      {"x\x1b", "10 PRINT \"HI\"\r\n20 GOTO 10\r\n"},
      {"\n\x1b", "10 PRINT \"HI\"\r\n20 GOTO 10\r\n"},
      // Each byte is a key of its own, so the Esc that starts a cursor key's sequence stops the listing.
      {"\x1b[A", "10 PRINT \"HI\"\r\n"},
      {"ab\x1b", "10 PRINT \"HI\"\r\n20 GOTO 10\r\n30 PRINT\"{C=K}\"\r\n"},
      {"abc\x1b", kTextListing.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.after));
    // Text file yes and HTML file no, so the first byte of `after` is the first one that the
    // listing can poll.
    ScriptedRun run(std::string("game\nyn") + c.after);
    EXPECT_TRUE(run.result.status.exitedWith(0)) << run.result.status;
    EXPECT_EQ(c.listed, run.folder.read("game.txt"));
    // The screen's text is built from the file's by leaving out the CRs, so both must stop after
    // the same line. The closing prompt follows even when Esc cut the listing short.
    std::string shown = "LOAD address $1001\n";
    for (const char byte : std::string(c.listed)) {
      if (byte != '\r') shown += byte;
    }
    EXPECT_TRUE(endsWith(run.result.output, kTextQuestion + kHtmlQuestion + shown + kClosing))
        << printable(run.result.output);
  }
}

TEST(StreamMode, NameBytesReachTheFilesAsTyped) {
  // UTF-8, a byte that is not UTF-8 and a C1 control: a script's name is taken byte for byte.
  const std::string name = "h\xc3\xa9\xff\xc2\x85x";
  // ScriptedRun is not used here, as it would add a game.prg of its own to the folder.
  ScratchFolder folder;
  folder.write(name + ".prg", kProgram);
  PipedRun run;
  run.input = name + "\nyn";
  run.directory = folder.path();
  const PipedResult result = runPiped(run);
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status;
  EXPECT_EQ(banner() + "Enter .PRG file name ? " + name + "\n" + kTextQuestion + kHtmlQuestion + kListing +
                kClosing,
            result.output);
  EXPECT_EQ((std::vector<std::string>{name + ".prg", name + ".txt"}), folder.names());
  EXPECT_EQ(kTextListing, folder.read(name + ".txt"));
}

TEST(StreamMode, ProgramTypedAsItStandsOnACaseSensitiveDiskIsFound) {
  struct Case {
    const char* input;
    std::vector<std::string> present;
    std::vector<std::string> files;
  };
  // The listings are named from the base name whichever file was read.
  const Case cases[] = {
      {"GAME.PRG\nyn", {"GAME.PRG"}, {"GAME.PRG", "GAME.txt"}},
      {"Game.pRg\nyy\r", {"Game.pRg"}, {"Game.htm", "Game.pRg", "Game.txt"}},
      {"GAME.PRG\nyn", {"GAME.PRG", "GAME.prg"}, {"GAME.PRG", "GAME.prg", "GAME.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.input));
    ScratchFolder folder;
    for (const std::string& name : c.present) folder.write(name, kProgram);
    PipedRun run;
    run.input = c.input;
    run.directory = folder.path();
    const PipedResult result = runPiped(run);
    EXPECT_TRUE(result.status.exitedWith(0)) << result.status << " " << printable(result.output);
    EXPECT_TRUE(endsWith(result.output, kListing + kClosing)) << printable(result.output);
    EXPECT_EQ(c.files, folder.names());
    // Needs the text listing to be the last name in `files`, as the sorted order makes it:
    // "GAME.txt" less four characters gives "GAME".
    const std::string base = c.files.back().substr(0, c.files.back().size() - 4);
    EXPECT_EQ(kTextListing, folder.read(base + ".txt"));
  }
}

TEST(StreamMode, AnswerLineOver255BytesOpensNothingAndEndsAsABadFileName) {
  struct Case {
    const char* name;
    std::string input;
    std::string outputEnd;
  };
  // The first line end closes the answer's line and the second leaves an empty one before the
  // report.
  const std::string report = "\n\nBad file name in module LUMVANE  at address XXXX:XXXX\n";
  // Cut to 255 bytes, this answer would name the program beside it, which the script never named.
  const std::string shorter(251, 's');
  const std::string imagePrompt = "HTML image path or [ENTER]    ? ";
  // Each answer is shown only as far as it fits. 251 letters and ".prg" make exactly 255 bytes, so
  // cutting the second answer there would give the name of a file that exists. In the third, 254
  // letters and a two-byte character make 256; the character is left out whole, not shown by its
  // first byte.
  const Case cases[] = {
      {"256 bytes", std::string(256, 'x') + "\nyn", "? " + std::string(255, 'x') + report},
      {"259 bytes that would be cut to another name", shorter + ".prgabcd\nyn",
       "? " + shorter + ".prg" + report},
      {"a two-byte character across the limit", std::string(254, 'x') + "\xc3\xa9\nyn",
       "? " + std::string(254, 'x') + report},
      {"an image path of 256 bytes", "game\nyyy" + std::string(256, 'p') + "\n",
       kGraphicsQuestion + imagePrompt + std::string(255, 'p') + report},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("game.prg", kProgram);
    // Present so that a cut name would find a program and show itself by a listing and exit code
    // 0.
    folder.write(shorter + ".prg", kProgram);
    PipedRun run;
    run.input = c.input;
    run.directory = folder.path();
    const PipedResult result = runPiped(run);
    EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
    EXPECT_TRUE(endsWith(withLocationsMasked(result.output), c.outputEnd)) << printable(result.output);
    // Holds for the image path too: both output files were asked for by then, and neither has been
    // created.
    EXPECT_EQ((std::vector<std::string>{"game.prg", shorter + ".prg"}), folder.names());
  }
}

TEST(StreamMode, AnswerLineOf255BytesIsTaken) {
  // The longest answer that is accepted, given as the image path: text file no, HTML file yes,
  // graphics yes. All 255 letters must reach the page, with the picture's name directly after
  // them.
  ScriptedRun run("game\nnyy" + std::string(255, 'p') + "\n");
  EXPECT_TRUE(run.result.status.exitedWith(0)) << run.result.status;
  EXPECT_NE(run.folder.read("game.htm").find("<IMG SRC=" + std::string(255, 'p') + "61.bmp "),
            std::string::npos);
}

}  // namespace lumvane
