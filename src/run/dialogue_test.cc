/*
 * Checks the run's questions at two levels: the functions that turn a typed line into an answer, a
 * base name and the program names to try, and the askLine and askYesNo calls that drive a console.
 * Line questions run on a TextConsole over fakes, so the echoed bytes can be compared as well as
 * the answer. Most yes/no cases use a RecordingConsole, where keys are queued whole and the output
 * is a list of events.
 */
#include "run/dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/text_console.h"
#include "run_error.h"
#include "testing/fake_terminal_mode.h"
#include "testing/recording_console.h"
#include "testing/scripted_keyboard.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// std::nullopt means that the line is refused and asked again; an empty string is an accepted
// answer that happens to be empty, so the two must stay distinct.
struct AnswerCase {
  const char* line;
  std::optional<std::string> answer;
};

TEST(Dialogue, ParseLineAnswerTakesTheAnswerOrAsksAgain) {
  const AnswerCase cases[] = {
      {"game", "game"},
      {"  game  ", "game"},
      {"game.PRG", "game.PRG"},
      {"", ""},
      {"     ", ""},
      {"a b", "a b"},
      {"GaMe", "GaMe"},
      // A comma outside quotes ends the value, and nothing may follow it.
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {",", std::nullopt},
      {"  a , ", std::nullopt},
      // Quoted: blanks and commas kept, only blanks after the closing quote.
      {"\"a,b\"", "a,b"},
      {"  \" a b \"", " a b "},
      {"\"a,b\"   ", "a,b"},
      {"\"\"", ""},
      {"\"a\"x", std::nullopt},
      {"\"a\" x", std::nullopt},
      {"\"a\",", std::nullopt},
      {"\"a\"\"b\"", std::nullopt},
      // An unclosed quote runs to the end of the line.
      {"\"abc", "abc"},
      {"\"ab, c  ", "ab, c  "},
      // A quote that does not come first is an ordinary character.
      {"a\"b", "a\"b"},
      {"a\"b,c\"", std::nullopt},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(parseLineAnswer(c.line), c.answer) << "line [" << c.line << "]";
  }
}

// The suffix needs its dot and must stand at the very end: "gameprg" and "game.prg " come back
// whole. Four characters go, once, so "game.prg.prg" gives "game.prg" and ".prg" alone gives an
// empty name.
TEST(Dialogue, BaseNameLosesOneTrailingPrgInAnyCase) {
  const struct {
    const char* answer;
    const char* baseName;
  } cases[] = {
      {"game.PRG", "game"},
      {"GAME.prg", "GAME"},
      {"game", "game"},
      {"game.Prg", "game"},
      {".prg", ""},
      {".PRG", ""},
      {"game.prg.prg", "game.prg"},
      {"prg", "prg"},
      {"x.pr", "x.pr"},
      {"PRG", "PRG"},
      {"gameprg", "gameprg"},
      {"dir/a.prg", "dir/a"},
      {"game.prg ", "game.prg "},
      {"game.PRGX", "game.PRGX"},
  };
  for (const auto& c : cases) EXPECT_EQ(baseNameOf(c.answer), c.baseName) << c.answer;
}

TEST(Dialogue, ProgramIsLookedForAsTypedOnlyAfterTheBaseNameWithPrg) {
  const struct {
    const char* answer;
    // In the order they are tried. "GAME.PRG" has the base name GAME, so "GAME.prg" comes first
    // and the answer itself second; for "GAME.prg" both are the same string, listed once.
    std::vector<std::string> names;
  } cases[] = {
      {"GAME.PRG", {"GAME.prg", "GAME.PRG"}},
      {"game.Prg", {"game.prg", "game.Prg"}},
      {".PRG", {".prg", ".PRG"}},
      {"dir/GAME.pRG", {"dir/GAME.prg", "dir/GAME.pRG"}},
      // Nothing else to try: the answer is the base name's file, or has no suffix to keep.
      {"game.prg", {"game.prg"}},
      {"GAME.prg", {"GAME.prg"}},
      {"game", {"game.prg"}},
      {"GAME", {"GAME.prg"}},
      {"x.pr", {"x.pr.prg"}},
      {"game.PRG.prg", {"game.PRG.prg"}},
  };
  for (const auto& c : cases) EXPECT_EQ(programFileNames(c.answer), c.names) << c.answer;
}

/// A plain-text console reading `typed` from a stream, as when both sides are redirected.
struct PlainConsole {
  explicit PlainConsole(std::string typed) : keyboard(std::move(typed)), console(screen, keyboard, mode) {
    console.setUp();
  }
  // Flushes first, since the console may still hold text that the sink has not received.
  const std::string& shown() {
    console.flush();
    return screen.bytes;
  }
  // The three fakes stand before the console because members are initialised in this order and its
  // constructor is handed all of them.
  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode;
  TextConsole console;
};

TEST(Dialogue, AskLineShowsThePromptAndReturnsTheAnswer) {
  PlainConsole c("  game.prg  \n");
  EXPECT_EQ(askLine(c.console, "Enter .PRG file name "), "game.prg");
  // Three blanks follow the question mark: one belongs to the "? " that askLine adds to the
  // prompt, two were typed. The echo keeps the blanks that the answer drops.
  EXPECT_EQ(c.shown(), "Enter .PRG file name ?   game.prg  \n");
}

TEST(Dialogue, AskLineRefusalShowsRedoFromStartUnderAnEmptyLine) {
  PlainConsole c("a,b\n\"a\" b\n\"a, b\"\n");
  EXPECT_EQ(askLine(c.console, "Enter .PRG file name "), "a, b");
  EXPECT_EQ(c.shown(),
            "Enter .PRG file name ? a,b\n"
            "\n"
            "Redo from start\n"
            "Enter .PRG file name ? \"a\" b\n"
            "\n"
            "Redo from start\n"
            "Enter .PRG file name ? \"a, b\"\n");
}

TEST(Dialogue, AskLineRedoOnATerminal) {
  StringSink screen;
  ScriptedKeyboard keyboard("a,b\rx\r");
  FakeTerminalMode mode(true, true);
  TextConsole console(screen, keyboard, mode);
  console.setUp();
  EXPECT_EQ(askLine(console, "P "), "x");
  console.flush();
  // Enter shows as a carriage return, a move right to the end of the text, then the line end. The
  // move counts the prompt too: "P ? " is 4 columns, so "a,b" gives 7 and "x" gives 5.
  EXPECT_EQ(screen.bytes,
            "P ? a,b\r\x1b[7C\r\n"
            "\r\n"
            "Redo from start\r\n"
            "P ? x\r\x1b[5C\r\n");
}

TEST(Dialogue, AskLineAtTheEndOfInputGivesWhatWasTyped) {
  {
    PlainConsole c("");
    EXPECT_EQ(askLine(c.console, "Enter .PRG file name "), "");
  }
  {
    PlainConsole c("game");
    EXPECT_EQ(askLine(c.console, "Enter .PRG file name "), "game");
  }
  {
    // A refused last line is asked again and then meets the end: the empty answer, no endless loop.
    PlainConsole c("a,b");
    EXPECT_EQ(askLine(c.console, "Enter .PRG file name "), "");
    EXPECT_EQ(c.shown(), "Enter .PRG file name ? a,b\n\nRedo from start\nEnter .PRG file name ? \n");
  }
}

TEST(Dialogue, AskLineBreakThrows) {
  PlainConsole c("ga\x03me\n");
  EXPECT_THROW(askLine(c.console, "Enter .PRG file name "), BreakRequest);
  // The text before the break byte is echoed without a line end, which lets the driver write
  // "*Break*" right behind it.
  EXPECT_EQ(c.shown(), "Enter .PRG file name ? ga");
}

// The limit counts bytes, not characters: 253 letters and one two-byte character make exactly 255
// and still pass.
TEST(Dialogue, AskLineTakesLinesOfUpTo255Bytes) {
  PlainConsole fits(std::string(255, 'x') + "\n");
  EXPECT_EQ(askLine(fits.console, "P "), std::string(255, 'x'));
  PlainConsole twoByteCharacterLast(std::string(253, 'x') + "\xc3\xa9\n");
  EXPECT_EQ(askLine(twoByteCharacterLast.console, "P "), std::string(253, 'x') + "\xc3\xa9");
}

// Only whole characters are kept: after 254 letters a two-byte character would make 256, so it is
// left out entirely and 254 bytes are shown. Leading blanks count too: 255 of them leave no room
// for the "x", although an accepted answer would lose them.
TEST(Dialogue, AskLineRefusesALongerLineFromAScriptAsABadFileName) {
  struct Case {
    std::string line;
    std::string shown;  // what the line holds when it is refused
  };
  // Cut short, the line would name another file; it is not asked again, so the script cannot go on.
  const Case cases[] = {
      {std::string(256, 'x'), std::string(255, 'x')},
      {std::string(300, 'x') + ".prg", std::string(255, 'x')},
      {std::string(254, 'x') + "\xc3\xa9", std::string(254, 'x')},
      {std::string(255, ' ') + "x", std::string(255, ' ')},
  };
  for (const Case& c : cases) {
    PlainConsole console(c.line + "\nyn");
    try {
      askLine(console.console, "P ");
      FAIL() << "a line of " << c.line.size() << " bytes must end the run";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "Bad file name");
      EXPECT_EQ(error.site(), FaultSite::kConsoleInput);
    }
    // The prompt appears once with no "Redo from start" behind it; the refused line still gets its
    // line end before the exception leaves.
    EXPECT_EQ(console.shown(), "P ? " + c.shown + "\n") << c.line.size();
  }
}

TEST(Dialogue, AskLineOnATerminalKeepsTheFirst255BytesOfALongerLine) {
  StringSink screen;
  ScriptedKeyboard keyboard(std::string(300, 'x') + "\r");
  FakeTerminalMode mode(true, true);
  TextConsole console(screen, keyboard, mode);
  console.setUp();
  // With someone at the keys nothing is thrown: the last 45 of the 300 bytes are dropped and the
  // rest is the answer.
  EXPECT_EQ(askLine(console, "P "), std::string(255, 'x'));
}

struct YesNoCase {
  const char* name;
  std::vector<Key> keys;
  // The letter that Enter stands for; y and n keep their own meaning whichever it is.
  char enterMeans;
  bool answer;
  std::size_t keysLeft;
};

TEST(Dialogue, AskYesNoWaitsForYNOrEnter) {
  const Key f1 = scanCodeKey(59);
  const std::vector<Key> ignored = {"x",
                                    "1",
                                    "\x1b",
                                    f1,
                                    scanCodeKey(kScanUp),
                                    scanCodeKey(kScanDown),
                                    scanCodeKey(kScanLeft),
                                    scanCodeKey(kScanRight),
                                    "\n",
                                    "\x03",
                                    " ",
                                    "yes"};
  std::vector<Key> ignoredThenYes = ignored;
  ignoredThenYes.push_back("y");
  std::vector<Key> ignoredThenNo = ignored;
  ignoredThenNo.push_back("N");
  // A key is compared whole, so neither "yes" nor a two-byte scan code key counts as the letter it
  // contains. Those scan code keys are given a length because a plain literal would end at its
  // leading zero byte.
  const YesNoCase cases[] = {
      {"y", {"y"}, 'Y', true, 0},
      {"Y", {"Y"}, 'Y', true, 0},
      {"Enter for yes", {"\r"}, 'Y', true, 0},
      {"n", {"n"}, 'Y', false, 0},
      {"N", {"N"}, 'Y', false, 0},
      {"Enter for no", {"\r"}, 'N', false, 0},
      {"y against an Enter for no", {"y"}, 'N', true, 0},
      {"other keys ignored, then y", ignoredThenYes, 'Y', true, 0},
      {"other keys ignored, then N", ignoredThenNo, 'N', false, 0},
      {"the first answer counts", {"n", "y", "\r"}, 'Y', false, 2},
      {"a scan code of Y's letter is no answer",
       {std::string("\0Y", 2), std::string("\0N", 2), "y"},
       'N',
       true,
       0},
  };
  for (const YesNoCase& c : cases) {
    RecordingConsole console;
    console.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(askYesNo(console, "Text output file   [Y]es/[n]o ?", c.enterMeans), c.answer) << c.name;
    EXPECT_EQ(console.keys.size(), c.keysLeft) << c.name;
    // The question and its line end; the keys pressed are never shown.
    EXPECT_EQ(console.events, (std::vector<ConsoleEvent>{
                                  shown(kPcBrightWhite, "Text output file   [Y]es/[n]o ?"), shownLineEnd()}))
        << c.name;
  }
}

// Running out of keys is a failure, not the default answer, although Enter would mean yes here.
// The second set shows the same after keys that are ignored.
TEST(Dialogue, AskYesNoAtTheEndOfInputIsInputPastEndOfFile) {
  for (const std::vector<Key>& keys : {std::vector<Key>{}, std::vector<Key>{"x", "\x1b", "\n"}}) {
    RecordingConsole console;
    console.keys.assign(keys.begin(), keys.end());
    try {
      askYesNo(console, "HTML output file   [Y]es/[n]o ?", 'Y');
      FAIL() << "the question must end the run";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "Input past end of file");
      EXPECT_EQ(error.site(), FaultSite::kConsoleInput);
    }
  }
}

// Since LF is ignored, a script may put each letter on a line of its own: the LF behind one answer
// does not answer the next question.
TEST(Dialogue, AskYesNoInAStreamTakesCrAsEnterAndIgnoresLf) {
  PlainConsole c("\n\r");
  EXPECT_TRUE(askYesNo(c.console, "Q", 'Y'));
  EXPECT_EQ(c.shown(), "Q\n");
}

}  // namespace

}  // namespace lumvane
