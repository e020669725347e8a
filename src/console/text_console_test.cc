/*
 * Runs the console against a scripted keyboard, a string that collects the screen's bytes, a fake
 * terminal mode and a fake clock, and checks what goes out and what comes back. A rig builds these
 * parts and calls setUp, a test then writes, polls or reads lines, and the collected bytes are
 * compared either as exact strings or after being fed to a screen model that plays them as a
 * terminal would. Byte comparisons need no model, so in tests that have both they are made whether
 * or not the model is available. Hooks on the keyboard's reads record how much output had been
 * sent when the console turned to its input, which is how flushing, redrawing and polling are
 * observed.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "run_error.h"
#include "testing/fake_clock.h"
#include "testing/fake_terminal_mode.h"
#include "testing/fixed_screen_line.h"
#include "testing/screen_model.h"
#include "testing/scripted_keyboard.h"
#include "testing/string_sink.h"

namespace lumvane {

namespace {

// Sequences the scripted keyboard sends as keys. They are input only: kHome has the same bytes as
// the screen's cursor-home code, but here it is the Home key, which moves the typing cursor to the
// start of the line.
const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";

/// A console on fake parts; by default both sides are terminals 80 columns wide.
struct ConsoleRig {
  // Each chunk is handed to the keyboard apart from the others, so a test decides where one read
  // ends and the next begins. The console is given references to the fakes, so they are
  // initialised before it.
  explicit ConsoleRig(std::vector<std::string> chunks, bool inputTerminal = true, bool outputTerminal = true,
                      int columns = 80)
      : keyboard(std::move(chunks)),
        mode(inputTerminal, outputTerminal, columns),
        console(screen, keyboard, mode, clock) {
    // Set-up runs here, so a rig is ready to use with its screen already chosen. A test that needs
    // set-up to fail, or needs another height in force, has to build its own parts or call setUp
    // again.
    console.setUp();
  }
  // One string becomes one chunk, so its keys come together unless the reader itself needs more
  // than one read for them.
  explicit ConsoleRig(std::string typed = "", bool inputTerminal = true, bool outputTerminal = true,
                      int columns = 80)
      : ConsoleRig(std::vector<std::string>{std::move(typed)}, inputTerminal, outputTerminal, columns) {}

  /// Everything sent to the screen so far.
  const std::string& shown() {
    // Output waits in the console's buffer until a flush, so it is flushed before the bytes are
    // looked at. The flush counts as a write, so the next poll will ask the keyboard at once; a
    // test that is about flushing reads `screen.bytes` instead.
    console.flush();
    return screen.bytes;
  }

  // Plays the output from its very beginning on a fresh model, so calling it twice does not feed
  // anything twice. The width has to be the rig's own, or the model's rows would not match those
  // the console laid out.
  ScreenModel model(int width = 80) {
    ScreenModel m(width);
    m.feed(shown());
    return m;
  }

  // The console keeps references to the four members before it, so it is declared last: it is
  // built after them and destroyed before them.
  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode;
  FakeClock clock;
  TextConsole console;
};

// --- Set-up and restore ---

TEST(TextConsole, SetUpTakesTheTerminalOverAndTellsWhetherItIsInteractive) {
  struct Case {
    bool input;
    bool output;
    bool interactive;
  };
  // Interactive takes a terminal on both sides: a terminal screen with piped input is not enough,
  // and neither is the reverse.
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false},
                       Case{false, false, false}}) {
    ConsoleRig rig("", c.input, c.output);
    // The mode is entered whichever sides are terminals, because setUp calls enter before it asks
    // about either of them.
    EXPECT_EQ(rig.mode.enterCalls, 1);
    EXPECT_EQ(rig.console.isInteractive(), c.interactive) << c.input << c.output;
    EXPECT_EQ(rig.shown(), "") << "the terminal itself sends the set-up sequences";
  }
}

// The parts are put together by hand here because a rig calls setUp in its constructor, and the
// error would leave the constructor instead of reaching the try block.
TEST(TextConsole, SetUpFailureIsIllegalFunctionCall) {
  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode(true, true);
  mode.failEnter = true;
  TextConsole console(screen, keyboard, mode);
  try {
    console.setUp();
    FAIL() << "set-up should have failed";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Illegal function call");
    EXPECT_EQ(error.site(), FaultSite::kConsoleSetup);
  }
  // The throw comes from the first statement of setUp, before the interactive flag is assigned, so
  // the flag keeps its starting value of false.
  EXPECT_FALSE(console.isInteractive());
}

TEST(TextConsole, RestoreSendsHeldOutputThenGivesTheTerminalBack) {
  ConsoleRig rig;
  rig.console.write("bye");
  rig.console.restore();
  // Read straight from the sink: shown() would flush by itself, and the test would pass even if
  // restore sent nothing.
  EXPECT_EQ(rig.screen.bytes, "bye");
  EXPECT_EQ(rig.mode.leaveCalls, 1);
  EXPECT_FALSE(rig.console.isInteractive());
  // A second restore finds the buffer already empty, so the text is not sent twice.
  rig.console.restore();
  EXPECT_EQ(rig.screen.bytes, "bye");
}

TEST(TextConsole, RestoreGivesTheTerminalBackEvenWhenTheScreenFails) {
  StringSink screen(0);
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode(true, true);
  TextConsole console(screen, keyboard, mode);
  console.setUp();
  console.write("lost");
  // Restore swallows what the flush throws and goes on to leave the mode; were the error let out,
  // the person's terminal would stay in the program's settings.
  EXPECT_NO_THROW(console.restore());
  EXPECT_EQ(mode.leaveCalls, 1);
}

// --- Colours ---

TEST(TextConsole, ColourIsSentOnlyBeforeTextThatNeedsAnother) {
  // setColor only notes the wanted colour; a sequence goes out when visible text is written in a
  // colour other than the one in force. So the white set between pieces costs nothing, the white
  // blank after PRINT goes out under red, and the four green pieces share one sequence.
  ConsoleRig rig;
  TextConsole& c = rig.console;
  // A listing line as the walker shows it: each piece's colour set before it, white after it.
  c.setColor(kPcBlue);
  c.write("10 ");
  c.setColor(kPcBrightWhite);
  c.setColor(kPcRed);
  c.write("PRINT");
  c.setColor(kPcBrightWhite);
  c.write(" ");
  for (const char* piece : {"\"", "H", "I", "\""}) {
    c.setColor(kPcGreen);
    c.write(piece);
    c.setColor(kPcBrightWhite);
  }
  c.endLine();
  c.setColor(kPcBlue);
  c.write("20 ");
  c.setColor(kPcBrightWhite);
  c.write("A");
  // The colour in force carries over the row end, so blue is sent again for the second line only
  // because green was in force.
  EXPECT_EQ(rig.shown(), "\x1b[34m10 \x1b[31mPRINT \x1b[32m\"HI\"\r\n\x1b[34m20 \x1b[97mA");
}

// A screen starts in bright white, so the red blanks send nothing and the white x after them needs
// nothing either. The last piece is " y": it has visible text, so green is sent before the whole
// piece, its leading blank included.
TEST(TextConsole, BlanksNeedNoColourChange) {
  ConsoleRig rig;
  rig.console.setColor(kPcRed);
  rig.console.write("   ");
  rig.console.setColor(kPcBrightWhite);
  rig.console.write("x");
  rig.console.setColor(kPcGreen);
  rig.console.write(" ");
  rig.console.write(" y");
  EXPECT_EQ(rig.shown(), "   x \x1b[32m y");
}

TEST(TextConsole, EveryColourOfThePaletteHasItsSgrNumber) {
  // Written out again instead of taken from terminal_codes, so that a slip in that table fails
  // here. Each colour in the loop differs from the one before, and the first from the starting
  // white, so each x is preceded by a sequence.
  const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  ConsoleRig rig;
  std::string wanted;
  for (int color = 0; color < 16; ++color) {
    rig.console.setColor(color);
    rig.console.write("x");
    wanted += "\x1b[" + std::to_string(expected[color]) + "m";
    wanted += "x";
  }
  EXPECT_EQ(rig.shown(), wanted);
}

TEST(TextConsole, LineInColourRunsIsShownAsItsPiecesOneByOne) {
  // Wider than some rows.
  const std::string longPiece(40, 'L');
  // Holds the cases where pieces and colour runs part ways: neighbours of one colour, an empty
  // piece whose colour must not show, and blanks in a colour of their own. One copy is 65
  // characters, so the sixty copies below make a line of 3900.
  const std::vector<std::pair<std::string, int>> line = {
      {"10 ", kPcBlue},    {"PRINT", kPcRed}, {" ", kPcBrightWhite}, {"\"", kPcGreen},
      {"HI", kPcGreen},    {"", kPcRed},      {"   ", kPcBlue},      {"{RVS ON}", kPcGreen},
      {longPiece, kPcRed}, {"\"", kPcGreen},  {"x", kPcBrightWhite},
  };
  // Many lines' worth of pieces in one line.
  std::vector<std::pair<std::string, int>> pieces;
  for (int copy = 0; copy < 60; ++copy) pieces.insert(pieces.end(), line.begin(), line.end());
  const FixedScreenLine whole(pieces);
  struct Case {
    bool terminal;
    int columns;
  };
  // At 80 columns each piece fits a row; at 20 the 40-character piece has to be broken, and at 7
  // even "{RVS ON}" with its eight characters does. The last case sends the same line to the
  // stream screen, which has neither colours nor row breaks.
  for (const Case c : {Case{true, 80}, Case{true, 20}, Case{true, 7}, Case{false, 80}}) {
    ConsoleRig oneByOne("", c.terminal, c.terminal, c.columns);
    ConsoleRig inOneCall("", c.terminal, c.terminal, c.columns);
    for (ConsoleRig* rig : {&oneByOne, &inOneCall}) {
      // Begun in another colour part of the way along a row.
      rig->console.setColor(kPcRed);
      rig->console.write("AB");
    }
    for (const auto& [text, color] : pieces) {
      // These two calls take the path of single pieces, with the colour and the row break decided
      // piece by piece. writeLine below decides both for the whole line at once, and the two must
      // agree byte for byte.
      oneByOne.console.setColor(color);
      oneByOne.console.write(text);
    }
    inOneCall.console.writeLine(whole);
    for (ConsoleRig* rig : {&oneByOne, &inOneCall}) {
      // The last piece's colour, which its run has too, is still set.
      rig->console.write("y");
      rig->console.endLine();
    }
    EXPECT_EQ(inOneCall.shown(), oneByOne.shown()) << c.terminal << " " << c.columns;
  }
  ConsoleRig rig;
  rig.console.writeLine(
      FixedScreenLine({{"10 ", kPcBlue}, {"PRINT", kPcRed}, {" ", kPcBrightWhite}, {"\"", kPcGreen}}));
  // The white blank joins the red run before it, so four pieces make three runs and no sequence
  // for white is sent.
  EXPECT_EQ(rig.shown(), "\x1b[34m10 \x1b[31mPRINT \x1b[32m\"") << "one colour sequence a run";
}

TEST(TextConsole, EndedLineInOneCallIsTheLineThenColourFifteenThenTheLineEnd) {
  // With four more characters a line fills 80 columns exactly; with the five of PRINT it would
  // reach 81, so PRINT moves to the next row.
  const std::string x76(76, 'x');
  using Pieces = std::vector<std::pair<std::string, int>>;
  const std::vector<Pieces> lines = {
      {{"10 ", kPcBlue}, {"PRINT", kPcRed}, {" ", kPcBrightWhite}, {"\"HI\"", kPcGreen}},
      // Begun in the colour in force, or in blanks; a line of blanks; no text at all.
      {{"A", kPcBrightWhite}, {"B", kPcRed}},
      {{"  ", kPcRed}, {"C", kPcGreen}, {" ", kPcBlue}},
      {{"   ", kPcRed}},
      {},
      // Filling its row exactly, and wrapped with a piece moved on.
      {{x76, kPcBrightWhite}, {"GOTO", kPcRed}},
      {{x76, kPcGreen}, {"PRINT", kPcRed}, {"1", kPcBrightWhite}},
      // Ended in another colour than 15, which what comes after it does not keep.
      {{"20 ", kPcBlue}, {"\"A\"", kPcGreen}},
  };
  // Only 80 columns gives the exact fit and the single moved piece; at 37 and 7 the long pieces
  // are broken inside, which takes the row ends through the middle of a colour run.
  for (const int columns : {80, 37, 7}) {
    ConsoleRig threeCalls(std::vector<std::string>{"k"}, true, true, columns);
    ConsoleRig oneCall(std::vector<std::string>{"k"}, true, true, columns);
    for (const Pieces& pieces : lines) {
      const FixedScreenLine line(pieces);
      threeCalls.console.writeLine(line);
      // writeLine leaves the last run's colour wanted, so white has to be set by hand here.
      // writeEndedLine does that itself, and the y written after the lines shows whether it did.
      threeCalls.console.setColor(kPcBrightWhite);
      threeCalls.console.endLine();
      oneCall.console.writeEndedLine(line);
    }
    for (ConsoleRig* rig : {&threeCalls, &oneCall}) {
      rig->console.write("y");
      // Drawn again from the copy, at another width.
      rig->mode.resize(columns + 3, 30);
      // The resize makes this wait draw the rows in view again before it takes the key, so the
      // copies kept by the two ways are compared as well. The new widths are 40 and 10; 83 is cut
      // back to the grid's 80.
      EXPECT_EQ(rig->console.waitKey(), "k");
    }
    EXPECT_EQ(oneCall.shown(), threeCalls.shown()) << columns << " columns";
  }
}

// --- The row grid ---

// Stands in a list of pieces for a line end.
const std::string kEndLine = "{end of line}";

TEST(TextConsole, PiecesFillRowsAndOnlyOneThatDoesNotFitStartsTheNextRow) {
  const std::string x70(70, 'x');
  const std::string x80(80, 'x');
  const std::string z20(20, 'z');
  // 62 characters: on 20 columns it takes three full rows and two cells of a fourth, so the "!"
  // after it leaves the cursor at column 3.
  const std::string error = "Path/File access error in module LUMVANE  at address 0C31:0172";
  struct Case {
    const char* name;
    int columns;  // as the terminal reports them
    std::vector<std::string> pieces;
    // The exact bytes, which hold the row ends the console itself puts in; `rows` and `cursor`
    // below tell what a terminal makes of them.
    std::string shown;
    // The model's rows come without blanks at their end and without empty rows at the bottom. A
    // moved blank therefore shows only in the bytes and in the cursor.
    std::vector<std::string> rows;
    // Row and column from zero. A piece that has just filled an 80-column row leaves the cursor on
    // column 79, since no row end is sent until something follows.
    ScreenModel::Position cursor;
  };
  // The width used is the smaller of 80 and what the terminal tells, and 80 when it tells zero or
  // less. In the first case 70 and 6 characters make 76, and eight more would reach 84, so the
  // third piece starts a row.
  const Case cases[] = {
      {"a piece that does not fit starts the next row",
       80,
       {x70, "PRINT#", "{RVS ON}"},
       x70 + "PRINT#\r\n{RVS ON}",
       {x70 + "PRINT#", "{RVS ON}"},
       {1, 8}},
      {"a piece that fits exactly stays on the row, and the line end after it leaves no empty row",
       80,
       {std::string(75, 'x'), "ABCDE", "F", std::string(74, 'y'), "GHIJK", kEndLine, "z"},
       std::string(75, 'x') + "ABCDE\r\nF" + std::string(74, 'y') + "GHIJK\r\nz",
       {std::string(75, 'x') + "ABCDE", "F" + std::string(74, 'y') + "GHIJK", "z"},
       {2, 1}},
      {"a blank piece at the row end moves too", 80, {x80, " "}, x80 + "\r\n ", {x80}, {1, 1}},
      {"a piece at the start of a row is never moved", 80, {kEndLine, x80}, "\r\n" + x80, {"", x80}, {1, 79}},
      {"a narrow terminal's width is used",
       40,
       {std::string(37, 'x'), "abc", "d"},
       std::string(37, 'x') + "abc\r\nd",
       {std::string(37, 'x') + "abc", "d"},
       {1, 1}},
      {"79 columns",
       79,
       {std::string(76, 'x'), "abc", "d"},
       std::string(76, 'x') + "abc\r\nd",
       {std::string(76, 'x') + "abc", "d"},
       {1, 1}},
      {"80 columns",
       80,
       {std::string(77, 'x'), "abc", "d"},
       std::string(77, 'x') + "abc\r\nd",
       {std::string(77, 'x') + "abc", "d"},
       {1, 1}},
      {"a wide terminal's width is not",
       132,
       {std::string(77, 'x'), "abc", "d"},
       std::string(77, 'x') + "abc\r\nd",
       {std::string(77, 'x') + "abc", "d"},
       {1, 1}},
      {"no width known",
       0,
       {std::string(77, 'x'), "abc", "d"},
       std::string(77, 'x') + "abc\r\nd",
       {std::string(77, 'x') + "abc", "d"},
       {1, 1}},
      {"the width could not be read",
       -1,
       {std::string(77, 'x'), "abc", "d"},
       std::string(77, 'x') + "abc\r\nd",
       {std::string(77, 'x') + "abc", "d"},
       {1, 1}},
      {"text longer than a row is broken at the row end",
       20,
       {error, "!"},
       error.substr(0, 20) + "\r\n" + error.substr(20, 20) + "\r\n" + error.substr(40, 20) + "\r\n" +
           error.substr(60) + "!",
       {error.substr(0, 20), error.substr(20, 20), error.substr(40, 20), error.substr(60) + "!"},
       {3, 3}},
      {"text longer than a row starts a row of its own first",
       20,
       {"ab", std::string(40, 'z'), "c"},
       "ab\r\n" + z20 + "\r\n" + z20 + "\r\nc",
       {"ab", z20, z20, "c"},
       {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleRig rig("", true, true, c.columns);
    for (const std::string& piece : c.pieces) {
      if (piece == kEndLine) {
        rig.console.endLine();
      } else {
        rig.console.write(piece);
      }
    }
    EXPECT_EQ(rig.shown(), c.shown);
    // The bytes have been compared by now; only the checks of the drawn screen need the model.
    if (!ScreenModel::available()) continue;
    // The model gets the terminal's real width, 132 in the wide case, so that rows of 80 come from
    // the console's own row ends and not from the model's wrap.
    const ScreenModel screen = rig.model(c.columns > 0 ? c.columns : 80);
    EXPECT_EQ(screen.rows(), c.rows);
    EXPECT_EQ(screen.cursor(), c.cursor);
    EXPECT_EQ(screen.faults(), std::vector<std::string>{});
  }
  SKIP_WITHOUT_SCREEN_MODEL();
}

// Output that is not a terminal gets the stream screen: colours are dropped, a piece of 100
// characters stays on its line, and a line ends in a bare line feed.
TEST(TextConsole, PlainOutputHasNoEscapesNoRowBreaksAndLineFeeds) {
  ConsoleRig rig("", true, false);
  rig.console.setColor(kPcBlue);
  rig.console.write("10 ");
  rig.console.setColor(kPcRed);
  rig.console.write(std::string(100, 'P'));
  rig.console.setColor(kPcBrightWhite);
  rig.console.write("x");
  rig.console.endLine();
  rig.console.endLine();
  EXPECT_EQ(rig.shown(), "10 " + std::string(100, 'P') + "x\n\n");
}

// --- Typed lines on a terminal ---

TEST(TextConsole, TypingIsEchoedAndEnterEndsTheRow) {
  ConsoleRig rig("ab\r");
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  EXPECT_EQ(line.text, "ab");
  EXPECT_EQ(line.end, LineEnd::kEnter);
  rig.console.write("next");
  // Enter first moves the cursor to the end of the typed text, then ends the row. The move is sent
  // even though the cursor is there already: two cells of prompt and two of text give column 4.
  EXPECT_EQ(rig.shown(), "? ab\r\x1b[4C\r\nnext");
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = rig.model();
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? ab", "next"}));
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
}

TEST(TextConsole, InsertAfterLeftRedrawsFromTheCursorOn) {
  ConsoleRig rig("abd" + kLeft + "c\r");
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "abcd");
  // Left goes back to column 4, before the d. The inserted c is drawn with the d that it pushed
  // on, the cursor returns to column 5 just after the c, and Enter moves it to column 6, the end
  // of the text.
  EXPECT_EQ(rig.shown(),
            "? abd"
            "\r\x1b[4C"
            "cd\r\x1b[5C"
            "\r\x1b[6C\r\n");
  SKIP_WITHOUT_SCREEN_MODEL();
  EXPECT_EQ(rig.model().rows(), std::vector<std::string>{"? abcd"});
}

struct EditScreenCase {
  const char* name;
  std::string typed;
  std::string text;
  std::string row;
  // Counted from zero on the screen, so the prompt's two cells are in it: in the first case the
  // cursor stands after the a, at 2 + 1 = 3.
  int cursorColumn;
};

TEST(TextConsole, EditingKeysShowTheLineAsItStands) {
  const EditScreenCase cases[] = {
      {"backspace in the middle", "abcd" + kLeft + kLeft + "\b", "acd", "? acd", 3},
      {"delete in the middle", "abcd" + kHome + kDelete, "bcd", "? bcd", 2},
      {"esc erases", "abcd" + kLeft + "\x1b", "", "?", 2},
      {"esc then typing",
       "abcd\x1b"
       "xy",
       "xy", "? xy", 4},
      {"del byte is backspace", "abc\x7f", "ab", "? ab", 4},
      {"overwrite", "abcd" + kHome + "\x1b[2~" + "XY", "XYcd", "? XYcd", 4},
      {"home then end", "abc" + kHome + kEnd + "d", "abcd", "? abcd", 6},
  };
  for (const EditScreenCase& c : cases) {
    // Enter comes as a chunk of its own, so the console has to read again for it and flushes the
    // edited line first.
    ConsoleRig rig(std::vector<std::string>{c.typed, ScriptedKeyboard::kPause, "\r"});
    rig.console.write("? ");
    // The screen as it stood when the console waited for the Enter key.
    std::string beforeEnter;
    // Runs at each read and overwrites what it kept, so what remains at the end is the screen as
    // it was at the last read, the one that brings Enter.
    rig.keyboard.onRead = [&] { beforeEnter = rig.screen.bytes; };
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.text, c.text) << c.name;
    if (!ScreenModel::available()) continue;
    ScreenModel before(80);
    before.feed(beforeEnter);
    EXPECT_EQ(before.rows(), std::vector<std::string>{c.row}) << c.name;
    EXPECT_EQ(before.cursor().column, c.cursorColumn) << c.name;
    EXPECT_EQ(before.faults(), std::vector<std::string>{}) << c.name;
  }
  SKIP_WITHOUT_SCREEN_MODEL();
}

// Follows the cells over the row ends: prompt and text take 2 + 20 = 22 cells, then 23 with the X
// put in front, then 20 after three backspaces, which fills two rows of ten exactly.
TEST(TextConsole, LineLongerThanARowIsEditedAcrossRows) {
  // Ten columns: the prompt and 20 typed characters take three rows.
  const std::string typed = "abcdefghijklmnopqrst";
  ConsoleRig rig(
      std::vector<std::string>{typed, ScriptedKeyboard::kPause, kHome + "X", ScriptedKeyboard::kPause,
                               kEnd + "\b\b\b", ScriptedKeyboard::kPause, "\r"},
      true, true, 10);
  std::vector<std::string> screens;
  rig.keyboard.onRead = [&] { screens.push_back(rig.screen.bytes); };
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  rig.console.write("next");
  EXPECT_EQ(line.text, "Xabcdefghijklmnopq");
  // The first snapshot is from before any key, with the prompt alone; the next three follow the
  // three rounds of editing. An assertion, because the vector is indexed below.
  ASSERT_EQ(screens.size(), 4u);
  SKIP_WITHOUT_SCREEN_MODEL();

  ScreenModel typedScreen(10);
  typedScreen.feed(screens[1]);
  EXPECT_EQ(typedScreen.rows(), (std::vector<std::string>{"? abcdefgh", "ijklmnopqr", "st"}));
  EXPECT_EQ(typedScreen.cursor().row, 2);
  EXPECT_EQ(typedScreen.cursor().column, 2);

  ScreenModel insertScreen(10);
  insertScreen.feed(screens[2]);
  EXPECT_EQ(insertScreen.rows(), (std::vector<std::string>{"? Xabcdefg", "hijklmnopq", "rst"}));
  EXPECT_EQ(insertScreen.cursor().row, 0);
  EXPECT_EQ(insertScreen.cursor().column, 3);

  ScreenModel shrunkScreen(10);
  shrunkScreen.feed(screens[3]);
  EXPECT_EQ(shrunkScreen.rows(), (std::vector<std::string>{"? Xabcdefg", "hijklmnopq"}));
  // Cell 20 on rows of ten is column 0 of the third row, and the echo moves there at once.
  EXPECT_EQ(shrunkScreen.cursor().row, 2) << "the cursor stands after the full row, on the next one";
  EXPECT_EQ(shrunkScreen.cursor().column, 0);

  // The cursor was on a fresh row already, so Enter adds no row end and "next" follows without an
  // empty row between.
  const ScreenModel done = rig.model(10);
  EXPECT_EQ(done.rows(), (std::vector<std::string>{"? Xabcdefg", "hijklmnopq", "next"}));
  EXPECT_EQ(done.faults(), std::vector<std::string>{});
}

// The prompt and nine letters take eleven cells, which puts the i on the second row. Three steps
// left lead back over the row end to column 8 of the first, and the X leaves the cursor at column
// 9.
TEST(TextConsole, CursorMovesBackOverARowBoundary) {
  ConsoleRig rig(
      std::vector<std::string>{"abcdefghi" + kLeft + kLeft + kLeft + "X", ScriptedKeyboard::kPause, "\r"},
      true, true, 10);
  std::string beforeEnter;
  rig.keyboard.onRead = [&] { beforeEnter = rig.screen.bytes; };
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "abcdefXghi");
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel screen(10);
  screen.feed(beforeEnter);
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? abcdefXg", "hi"}));
  EXPECT_EQ(screen.cursor().row, 0);
  EXPECT_EQ(screen.cursor().column, 9);
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
}

// The text ends at cell 10 on a row of ten, so the echo has already gone to the next row;
// endTyping sees that and leaves out its own row end.
TEST(TextConsole, LineThatFillsItsRowEndsWithoutAnEmptyRow) {
  ConsoleRig rig("abcdefgh\r", true, true, 10);
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "abcdefgh");
  rig.console.write("next");
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = rig.model(10);
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? abcdefgh", "next"}));
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
}

// The prompt is ten characters with its blank, so no cell is left for typing and beginTyping
// starts a new row first. The blank at the end is not part of the row the model gives.
TEST(TextConsole, PromptThatFillsTheRowPutsTheTypingOnTheNext) {
  ConsoleRig rig("ab\r", true, true, 10);
  rig.console.write("12345678? ");
  EXPECT_EQ(rig.console.readLine(255).text, "ab");
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = rig.model(10);
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"12345678?", "ab"}));
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
}

TEST(TextConsole, CharacterBeyondTheLimitBeeps) {
  ConsoleRig rig(std::string(256, 'a') + "\r");
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  EXPECT_EQ(line.text, std::string(255, 'a'));
  EXPECT_EQ(line.end, LineEnd::kEnter);
  const std::string& bytes = rig.shown();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 1);
  // Each key is shown before the next one is applied, so the 255 accepted characters are out
  // before the refused one makes its beep.
  EXPECT_GT(bytes.find('\a'), bytes.rfind('a')) << "the beep comes after the 255th character";
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = rig.model();
  // 2 + 78 cells on the first row, two rows of 80 and 17 cells on the fourth: 78 + 80 + 80 + 17 =
  // 255 characters.
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? " + std::string(78, 'a'), std::string(80, 'a'),
                                                     std::string(80, 'a'), std::string(17, 'a')}));
  EXPECT_EQ(screen.cursor().row, 4);
  EXPECT_EQ(screen.cursor().column, 0);
}

// The beep is held to one for a read: the flag that silences further beeps is cleared only when no
// read key is left waiting. In the last case b is refused with a beep, the backspace makes room
// for c, and d is refused in silence because it came in the same read.
TEST(TextConsole, RefusedKeysBeepOncePerReadOfWaitingInput) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // each one read of the keyboard
    long beeps;
  };
  const std::string full(255, 'a');
  const Case cases[] = {
      {"a paste of 4000 characters", {std::string(4000, 'x')}, 1},
      {"a paste that fills the line and goes on", {std::string(300, 'x')}, 1},
      {"keys typed one by one at the limit", {full, "b", "c", "d"}, 3},
      {"a paste that takes two reads", {std::string(5000, 'x')}, 2},
      {"an accepted key between refused ones in one read", {full + "b\bcd"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> reads = c.reads;
    // Enter comes in a read of its own, so it cannot be lost among the refused keys.
    reads.push_back("\r");
    ConsoleRig rig(reads);
    rig.console.write("? ");
    EXPECT_EQ(rig.console.readLine(255).text.size(), 255u) << c.name;
    const std::string& bytes = rig.shown();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), c.beeps) << c.name;
  }
}

struct Utf8EchoCase {
  const char* name;
  std::string typed;
  int columns;
  std::string text;
  std::string shown;  // after the prompt "? "
};

// The columns in the expected bytes count cells: e acute is two bytes in one cell, the wide
// character takes two cells, and a mark takes none. On ten columns the prompt and seven letters
// leave one cell, so a blank fills it and the wide character goes to the next row. When a mark
// arrives after its letter was shown, the letter is sent again with it.
TEST(TextConsole, Utf8LinesAreShownByScreenCells) {
  const std::string eAcute = "\xc3\xa9";
  const std::string han = "\xe6\xbc\xa2";
  const Utf8EchoCase cases[] = {
      {"backspace takes e acute whole",
       "h" + eAcute +
           "\x7f"
           "llo\r",
       80, "hllo",
       "h" + eAcute +
           "\r\x1b[3C\x1b[J"
           "llo"
           "\r\x1b[6C\r\n"},
      {"home and end count cells, not bytes", eAcute + eAcute + "x" + kHome + "#" + kEnd + "y\r", 80,
       "#" + eAcute + eAcute + "xy",
       eAcute + eAcute +
           "x"
           "\r\x1b[2C"
           "#" +
           eAcute + eAcute +
           "x\r\x1b[3C"
           "\r\x1b[6C"
           "y"
           "\r\x1b[7C\r\n"},
      {"a wide character that does not fit the row starts the next", "abcdefg" + han + "\r", 10,
       "abcdefg" + han, "abcdefg \r\n" + han + "\r\x1b[2C\r\n"},
      {"taking it away clears the blank before it too", "abcdefg" + han + "\x7f\r", 10, "abcdefg",
       "abcdefg \r\n" + han +
           "\x1b[1A\r\x1b[9C\x1b[J"
           "\r\x1b[9C\r\n"},
      {"a mark is sent with its letter", "e\xcc\x81x\r", 80, "e\xcc\x81x",
       "e\r\x1b[2Ce\xcc\x81x\r\x1b[4C\r\n"},
      {"a byte that is not UTF-8 shows as one cell",
       "\xff"
       "a\r",
       80,
       "\xff"
       "a",
       "?a\r\x1b[4C\r\n"},
      {"a C1 control shows as one cell",
       "\xc2\x9b"
       "a\r",
       80,
       "\xc2\x9b"
       "a",
       "?a\r\x1b[4C\r\n"},
      {"a wide character wider than the row", han + "\r", 1, han, "?\r\n\r"},
  };
  for (const Utf8EchoCase& c : cases) {
    ConsoleRig rig(c.typed, true, true, c.columns);
    // On one column the prompt would itself fill rows, so that case is run without it and starts
    // at cell 0.
    rig.console.write(c.columns > 2 ? "? " : "");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.text, c.text) << c.name;
    EXPECT_EQ(rig.shown(), (c.columns > 2 ? "? " : "") + c.shown) << c.name;
  }
}

// The limit counts bytes: after 254 letters the two bytes of e acute would make 256, so neither is
// taken, while the b after it still fits as the 255th.
TEST(TextConsole, TwoByteCharacterPastTheLimitIsRefusedWholeWithABeep) {
  ConsoleRig rig(std::string(254, 'a') +
                 "\xc3\xa9"
                 "b\r");
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, std::string(254, 'a') + "b");
  const std::string& bytes = rig.shown();
  // The last 26 bytes are 16 letters, the beep, the b, the move to the end of the text and the row
  // end. The text ends at cell 2 + 255 = 257, which is column 17 on rows of 80.
  EXPECT_EQ(bytes.substr(bytes.size() - 26), std::string(16, 'a') + "\ab\r\x1b[17C\r\n");
  // Half of the refused character must not reach the screen either.
  EXPECT_EQ(bytes.find('\xc3'), std::string::npos);
}

// The line keeps the bytes as they came, valid UTF-8 or not, since a script's input is data; only
// the drawing on a terminal puts a question mark for what is not a character.
TEST(TextConsole, StreamInputGivesTheBytesTypedAsTheLine) {
  const std::string typed =
      "h\xc3\xa9\xff\xc2\x85\xe2\x82"
      "x\xcc\x81";
  for (const bool terminalOutput : {false, true}) {
    ConsoleRig rig(typed + "\n", false, terminalOutput);
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.text, typed);
    EXPECT_EQ(line.end, LineEnd::kEnter);
    // On a terminal screen the same line is drawn without a raw byte that is not a character.
    EXPECT_EQ(rig.shown(), terminalOutput ? "h\xc3\xa9???"
                                            "?x\r\x1b[6Cx\xcc\x81\r\x1b[7C\r\n"
                                          : typed + "\n");
  }
}

TEST(TextConsole, StreamLineLongerThanTheLimitEndsAsTooLong) {
  struct Case {
    std::string typed;
    std::string text;
  };
  // In the second case the two-byte character is refused whole, so only 254 bytes are left. In the
  // third a lone first byte is still pending when the input ends; flushing it passes the limit,
  // and the refusal is looked at before the end of input, so the line ends as too long.
  const Case cases[] = {
      {std::string(256, 'a') + "\n", std::string(255, 'a')},
      {std::string(254, 'a') + "\xc3\xa9\n", std::string(254, 'a')},
      {std::string(255, 'a') + "\xc3", std::string(255, 'a')},
  };
  for (const Case& c : cases) {
    ConsoleRig rig(c.typed, false, false);
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.end, LineEnd::kTooLong) << c.typed.size();
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(rig.shown(), c.text + "\n") << "no beep on a screen that is not a terminal";
  }
  // 253 letters and two bytes make exactly 255, which is still within the limit.
  ConsoleRig fits(std::string(253, 'a') + "\xc3\xa9\n", false, false);
  EXPECT_EQ(fits.console.readLine(255).end, LineEnd::kEnter);
}

// The typing cursor stands after the a when Ctrl+C comes. The echo moves to the end of the text
// before the line ends; without that move "*Break*" would overwrite the bc. No row end is sent for
// a break.
TEST(TextConsole, BreakLeavesTheCursorRightAfterTheTypedText) {
  ConsoleRig rig("abc" + kLeft + kLeft + "\x03");
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  EXPECT_EQ(line.end, LineEnd::kBreak);
  EXPECT_EQ(line.text, "abc");
  rig.console.write("*Break*");
  EXPECT_EQ(rig.shown().find("\r\n"), std::string::npos);
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = rig.model();
  EXPECT_EQ(screen.rows(), std::vector<std::string>{"? abc*Break*"});
  EXPECT_EQ(screen.faults(), std::vector<std::string>{});
}

// The end of input ends the row as Enter does, so what is written next starts on a row of its own
// even when nothing was typed.
TEST(TextConsole, EndOfInputEndsTheLineWithOrWithoutText) {
  for (const std::string typed : {"", "ab"}) {
    ConsoleRig rig(typed);
    rig.console.write("? ");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.end, LineEnd::kEndOfInput);
    EXPECT_EQ(line.text, typed);
    rig.console.write("next");
    if (!ScreenModel::available()) continue;
    EXPECT_EQ(rig.model().rows(), (std::vector<std::string>{typed.empty() ? "?" : "? " + typed, "next"}));
  }
  SKIP_WITHOUT_SCREEN_MODEL();
}

// --- Typed lines from a stream ---

TEST(TextConsole, StreamLineEndsAtCrLfOrCrLfOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  // A carriage return tells the key reader to skip a line feed that follows it, also when that
  // comes with the next read. A line feed has no such effect, which is why LF CR gives an empty
  // line in between.
  const Case cases[] = {
      {"line feed", {"game\nx\n"}, {"game", "x"}},
      {"carriage return", {"game\rx\r"}, {"game", "x"}},
      {"CR LF is one line end", {"game\r\nx\r\n"}, {"game", "x"}},
      {"CR LF split over reads", {"game\r", "\nx\n"}, {"game", "x"}},
      {"CR CR is two", {"a\r\rb\r"}, {"a", "", "b"}},
      {"LF LF is two", {"a\n\nb\n"}, {"a", "", "b"}},
      {"LF CR is two", {"a\n\rb\n"}, {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    ConsoleRig rig(c.chunks, false, false);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const TypedLine line = rig.console.readLine(255);
      EXPECT_EQ(line.end, LineEnd::kEnter) << c.name;
      lines.push_back(line.text);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    // One more read must find the end of the input; a line feed left over from CR LF would show up
    // here as an extra empty line.
    EXPECT_EQ(rig.console.readLine(255).end, LineEnd::kEndOfInput) << c.name;
  }
}

TEST(TextConsole, StreamKeyAfterALineSkipsOnlyTheLineFeedOfCrLf) {
  {
    ConsoleRig rig("game\r\nY", false, false);
    EXPECT_EQ(rig.console.readLine(255).text, "game");
    // The line ended at the carriage return with the line feed still unread, so the skip has to
    // hold for waitKey as well as for the next readLine.
    EXPECT_EQ(rig.console.waitKey(), "Y");
  }
  {
    ConsoleRig rig("game\n\nY", false, false);
    EXPECT_EQ(rig.console.readLine(255).text, "game");
    EXPECT_EQ(rig.console.waitKey(), "\n") << "a line feed after a line feed is a key of its own";
  }
}

TEST(TextConsole, PlainOutputShowsTheAnswerOnceAfterItIsTyped) {
  ConsoleRig rig(
      "ab\bc\x1b"
      "de\r\n",
      false, false);
  rig.console.write("Enter .PRG file name ? ");
  EXPECT_EQ(rig.console.readLine(255).text, "de");
  // Nothing is echoed while the line is edited: a, c and the erasing Esc leave no trace, and the
  // finished text appears once.
  EXPECT_EQ(rig.shown(), "Enter .PRG file name ? de\n");
  // A single read without a time limit: no second, timed read was made to find out whether the Esc
  // begins a longer key sequence.
  EXPECT_EQ(rig.keyboard.timeouts, std::vector<int>{-1}) << "Esc in a stream is Esc at once";
}

// Keys are decoded according to the input side and shown according to the output side, so Left
// still moves the cursor while the output gets only the finished line.
TEST(TextConsole, PlainOutputWithATerminalKeyboardDecodesKeys) {
  ConsoleRig rig("ab" + kLeft + "c\r", true, false);
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "acb");
  EXPECT_EQ(rig.shown(), "? acb\n");
}

TEST(TextConsole, PlainOutputAtTheEndOfInputAndAtBreak) {
  {
    ConsoleRig rig("", false, false);
    rig.console.write("? ");
    EXPECT_EQ(rig.console.readLine(255).end, LineEnd::kEndOfInput);
    EXPECT_EQ(rig.shown(), "? \n");
  }
  {
    ConsoleRig rig("abc", false, false);
    rig.console.write("? ");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.end, LineEnd::kEndOfInput);
    EXPECT_EQ(line.text, "abc");
    EXPECT_EQ(rig.shown(), "? abc\n");
  }
  {
    ConsoleRig rig(
        "ab\x03"
        "cd",
        false, false);
    rig.console.write("? ");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.end, LineEnd::kBreak);
    EXPECT_EQ(line.text, "ab");
    rig.console.write("*Break*");
    // As on a terminal, a break leaves the line open, so the text that follows goes on right after
    // the typed letters.
    EXPECT_EQ(rig.shown(), "? ab*Break*");
  }
}

// --- Keys and flushing ---

TEST(TextConsole, OutputIsSentBeforeWaitingForAKeyButNotByAPoll) {
  ConsoleRig rig(std::vector<std::string>{ScriptedKeyboard::kPause, "k", "line\r"});
  std::vector<std::string> atRead;
  // Notes what had really reached the sink at each read, without flushing anything itself.
  rig.keyboard.onRead = [&] { atRead.push_back(rig.screen.bytes); };
  rig.console.write("a");
  EXPECT_EQ(rig.console.pollKey(), "");
  rig.console.write("b");
  EXPECT_EQ(rig.console.waitKey(), "k");
  rig.console.write("c");
  EXPECT_EQ(rig.console.readLine(255).text, "line");
  ASSERT_EQ(atRead.size(), 3u);
  EXPECT_EQ(atRead[0], "") << "a poll between listing lines does not send the screen out";
  EXPECT_EQ(atRead[1], "ab");
  EXPECT_EQ(atRead[2], "abc");
  // A poll reads with no waiting time; waitKey and readLine wait without a limit, and so must send
  // the output first.
  EXPECT_EQ(rig.keyboard.timeouts, (std::vector<int>{0, -1, -1}));
}

TEST(TextConsole, PollAsksTheKeyboardAtMostOnceInTenMillisecondsAndAfterEachWrite) {
  ConsoleRig rig(std::vector<std::string>{"x", "y", "z", "pq", "r"});
  ScriptedKeyboard& keys = rig.keyboard;
  EXPECT_EQ(rig.console.pollKey(), "x") << "the first poll asks";
  EXPECT_EQ(keys.readCalls, 1);
  // The keyboard was last asked at 0, so at 9 the interval has not gone by, and at 10 it has.
  rig.clock.now = 9;
  EXPECT_EQ(rig.console.pollKey(), "");
  EXPECT_EQ(keys.readCalls, 1) << "too soon: the keyboard is not asked";
  rig.clock.now = 10;
  EXPECT_EQ(rig.console.pollKey(), "y");
  EXPECT_EQ(keys.readCalls, 2);
  rig.console.write("shown");
  EXPECT_EQ(rig.console.pollKey(), "");
  EXPECT_EQ(keys.readCalls, 2) << "output held back was not seen, so it is no reason to ask";
  // Only bytes that leave the buffer set the mark that lets a poll ask early. The clock still
  // stands at 10, the time of the last read, so the next poll asks for that reason alone; asking
  // clears the mark again.
  rig.console.flush();
  EXPECT_EQ(rig.console.pollKey(), "z") << "after a write the keyboard is asked at once";
  EXPECT_EQ(keys.readCalls, 3);
  rig.clock.now = 20;
  EXPECT_EQ(rig.console.pollKey(), "p");
  EXPECT_EQ(rig.console.pollKey(), "q") << "a key read already is taken at the next poll";
  EXPECT_EQ(keys.readCalls, 4);
  // Both keys of the last read are used up, no time has passed and nothing was sent, so this poll
  // returns empty without a read.
  EXPECT_EQ(rig.console.pollKey(), "");
  rig.clock.now = 30;
  EXPECT_EQ(rig.console.pollKey(), "r");
  EXPECT_EQ(keys.timeouts, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(TextConsole, KeyMayWaitIsFalseExactlyWhenAPollWouldNeitherAskNorFindAKey) {
  ConsoleRig rig(std::vector<std::string>{"x", "pq", "r"});
  ScriptedKeyboard& keys = rig.keyboard;
  // Before each poll: whether a key may wait, the time, whether output went out, and the key polled.
  struct Step {
    bool mayWait;
    std::int64_t now;
    bool flushed;
    std::string key;
  };
  // The times set the reasons apart: at 11 only the waiting q allows a poll, and at 13, three
  // milliseconds after the last read, only the output sent does.
  const Step steps[] = {
      {true, 0, false, "x"},                          // the first poll asks
      {false, 9, false, ""},                          // too soon
      {true, 10, false, "p"},                         // ten milliseconds on
      {true, 11, false, "q"},                         // a key read already waits
      {false, 12, false, ""}, {true, 13, true, "r"},  // output went out
      {false, 14, false, ""},
  };
  int asked = 0;
  for (const Step& step : steps) {
    rig.clock.now = step.now;
    if (step.flushed) {
      rig.console.write("shown");
      rig.console.flush();
    }
    const int readsBefore = keys.readCalls;
    EXPECT_EQ(rig.console.keyMayWait(), step.mayWait) << "at " << step.now;
    EXPECT_EQ(keys.readCalls, readsBefore) << "the question itself asks nothing, at " << step.now;
    EXPECT_EQ(rig.console.pollKey(), step.key) << "at " << step.now;
    if (keys.readCalls != readsBefore) ++asked;
    if (!step.mayWait) {
      EXPECT_EQ(keys.readCalls, readsBefore) << "a poll asked after all, at " << step.now;
    }
  }
  // The reads are those at 0, 10 and 13; the q at 11 came from the read before it.
  EXPECT_EQ(asked, 3);
}

TEST(TextConsole, PollAfterTheEndOfInputSeesNoKeyAndWaitEnds) {
  ConsoleRig rig("k", false, false);
  EXPECT_EQ(rig.console.pollKey(), "k");
  EXPECT_EQ(rig.console.pollKey(), "");
  EXPECT_EQ(rig.console.waitKey(), "");
  EXPECT_EQ(rig.console.waitKey(), "");
  // The second poll comes at the same millisecond as the first and does not read. The first
  // waitKey makes the second read and finds the end of the input; after that the reader knows of
  // the end and reads no more.
  EXPECT_EQ(rig.keyboard.readCalls, 2);
}

TEST(TextConsole, PauseSendsOutputAndDropsKeysTypedSoFar) {
  ConsoleRig rig(std::vector<std::string>{"typed ahead", ScriptedKeyboard::kPause, "k"});
  rig.console.write("Hit any key to return to system");
  std::string atFirstRead;
  // The read count has already gone up when the hook runs, so 1 stands for the first read.
  rig.keyboard.onRead = [&] {
    if (rig.keyboard.readCalls == 1) atFirstRead = rig.screen.bytes;
  };
  // The fake clock does not move, so the pause cannot run out of time here. It ends when a wait
  // for a key brings none, after the keys typed ahead were thrown away one by one.
  rig.console.pauseAndDiscardKeys(1);
  EXPECT_EQ(atFirstRead, "Hit any key to return to system");
  EXPECT_EQ(rig.console.waitKey(), "k");
}

// --- Stops, continues and resizes ---

// What a person sees: each row in view as written, the colour of each visible character, the cursor.
std::vector<std::string> seen(const ScreenModel& screen) {
  std::vector<std::string> rows;
  // The model also counts rows that have scrolled away, so the rows in view are the last `height`
  // of them.
  const int top = screen.rowCount() - screen.height();
  for (int r = 0; r < screen.height(); ++r) {
    std::string colors;
    for (int column = 0; column < screen.width(); ++column) {
      const ScreenModel::Cell cell = screen.cell(top + r, column);
      const bool blank = cell.character.empty() || cell.character == " ";
      // One sign for each cell: the palette number as a hexadecimal digit, or a dot for a blank,
      // whose colour cannot be seen and may differ between a first drawing and a later one.
      colors += blank ? '.' : "0123456789abcdef"[cell.color & 15];
    }
    // Dots at the end are cut off. For a row of blanks nothing is found, and the largest size
    // value plus one wraps to 0, which leaves an empty string.
    rows.push_back(screen.written(top + r) + " | " + colors.substr(0, colors.find_last_not_of('.') + 1));
  }
  const ScreenModel::Position cursor = screen.cursor();
  rows.push_back("cursor " + std::to_string(cursor.row - top) + "," + std::to_string(cursor.column));
  return rows;
}

// The set-up's colours, which a terminal taken again after a stop has been sent.
const std::string kSetUpColours = "\x1b[40;97m";

TEST(TextConsole, TakenAgainAfterAStopTheRowsInViewAreDrawnAsTheyWere) {
  // Five rows high, so that the first lines have scrolled away; then a question waits for its key.
  ConsoleRig rig(std::vector<std::string>{ScriptedKeyboard::kWoken, "y"}, true, true, 80);
  rig.mode.rowCount = 5;
  // The rig's own set-up read the height before it was changed, so set-up runs again to make the
  // screen take five rows.
  rig.console.setUp();
  TextConsole& c = rig.console;
  for (int i = 0; i < 3; ++i) {
    c.write("line " + std::to_string(i));
    c.endLine();
  }
  c.writeLine(
      FixedScreenLine({{"10 ", kPcBlue}, {"PRINT", kPcRed}, {" ", kPcBrightWhite}, {"\"HI\"", kPcGreen}}));
  c.setColor(kPcBrightWhite);
  c.endLine();
  c.write("Text output file   [Y]es/[n]o ?");
  c.endLine();
  std::size_t stoppedAt = 0;
  // The first read stands for the stop: it notes how much was sent before and reports the terminal
  // as taken again. The read brings no key, so waitKey goes round once more and draws the screen
  // anew before it waits.
  rig.keyboard.onRead = [&] {
    if (rig.keyboard.readCalls != 1) return;
    stoppedAt = rig.screen.bytes.size();
    rig.mode.changes.takenAgain = true;
  };
  EXPECT_EQ("y", c.waitKey());
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel before(80, 5);
  before.feed(rig.screen.bytes.substr(0, stoppedAt));
  // The terminal was cleared when it was taken again; what follows is the console's alone.
  ScreenModel after(80, 5);
  // A fresh model in the set-up colours stands for the cleared terminal, so a row can appear only
  // if the console drew it again.
  after.feed(kSetUpColours + rig.screen.bytes.substr(stoppedAt));
  EXPECT_EQ(seen(before), seen(after));
  EXPECT_EQ((std::vector<std::string>{"line 1 | ffff.f", "line 2 | ffff.f", "10 PRINT \"HI\" | 11.44444.2222",
                                      "Text output file   [Y]es/[n]o ? | ffff.ffffff.ffff...ffffffffff.f",
                                      " | ", "cursor 4,0"}),
            seen(after));
  EXPECT_TRUE(after.faults().empty()) << ::testing::PrintToString(after.faults());
}

TEST(TextConsole, LineBeingTypedIsDrawnAgainAtTheNewWidth) {
  ConsoleRig rig(
      std::vector<std::string>{"abcdefgh", ScriptedKeyboard::kWoken, "ij", ScriptedKeyboard::kPause, "\r"},
      true, true, 20);
  rig.mode.rowCount = 6;
  rig.console.setUp();
  std::size_t resizedAt = 0;
  std::string beforeEnter;
  rig.keyboard.onRead = [&] {
    // The second read resizes the terminal and returns without a key; readLine then meets the
    // change on its next pass, with eight letters typed and none of them lost.
    if (rig.keyboard.readCalls == 2) {
      resizedAt = rig.screen.bytes.size();
      rig.mode.resize(10, 6);
    }
    beforeEnter = rig.screen.bytes;
  };
  rig.console.write("Enter name ? ");
  EXPECT_EQ("abcdefghij", rig.console.readLine(255).text);
  rig.console.write("next");
  SKIP_WITHOUT_SCREEN_MODEL();
  ScreenModel typing(20, 6);
  // The bytes are played in two parts with the resize between them, since those sent before it
  // were laid out for 20 columns.
  typing.feed(beforeEnter.substr(0, resizedAt));
  typing.resize(10, 6);
  typing.feed(beforeEnter.substr(resizedAt));
  // The prompt is longer than the row now: broken at its end, and the typing goes on after it.
  EXPECT_EQ((std::vector<std::string>{"Enter name", " ? abcdefg", "hij"}), typing.rows());
  // 13 cells of prompt and ten letters make 23, which on rows of ten is the third row, column 3.
  EXPECT_EQ((ScreenModel::Position{2, 3}), typing.cursor());
  ScreenModel done(20, 6);
  done.feed(rig.shown().substr(0, resizedAt));
  done.resize(10, 6);
  done.feed(rig.shown().substr(resizedAt));
  EXPECT_EQ((std::vector<std::string>{"Enter name", " ? abcdefg", "hij", "next"}), done.rows());
  EXPECT_TRUE(done.faults().empty()) << ::testing::PrintToString(done.faults());
}

TEST(TextConsole, ResizeBetweenLinesShapesTheRowsAfterAndTheScreenIsDrawnAgainAtTheNextWait) {
  ConsoleRig rig(std::vector<std::string>{"k"}, true, true, 80);
  rig.mode.rowCount = 10;
  rig.console.setUp();
  const std::string first(50, 'a');
  const std::string second(50, 'b');
  rig.console.write(first);
  // The change comes in the middle of a line but is met only when the line has ended, so the width
  // does not change under a row half written.
  rig.mode.resize(30, 10);
  rig.console.endLine();
  rig.console.write(second);
  rig.console.endLine();
  // The rows after the resize were made 30 wide; the one before is left until the wait.
  EXPECT_EQ(first + "\r\n" + second.substr(0, 30) + "\r\n" + second.substr(30) + "\r\n", rig.shown());
  const std::size_t waitedAt = rig.shown().size();
  EXPECT_EQ("k", rig.console.waitKey());
  // The wait finds no new change, only the redraw still due from the resize. The first line is now
  // broken at 30 too, 50 being 30 and 20, and no colour is sent because the rows are in the white
  // already in force.
  EXPECT_EQ("\x1b[2J\x1b[H" + first.substr(0, 30) + "\r\n" + first.substr(30) + "\r\n" +
                second.substr(0, 30) + "\r\n" + second.substr(30) + "\r\n",
            rig.shown().substr(waitedAt));
}

// The stream screen has no rows to lay out or draw again, so neither change may add a byte to the
// output.
TEST(TextConsole, ChangesMeanNothingToPlainOutput) {
  ConsoleRig rig(std::vector<std::string>{ScriptedKeyboard::kWoken, "k"}, false, false);
  rig.console.write("a");
  rig.mode.changes.takenAgain = true;
  rig.mode.resize(10, 10);
  rig.console.endLine();
  EXPECT_EQ("k", rig.console.waitKey());
  EXPECT_EQ("a\n", rig.shown());
  // The console takes the changes whichever screen is in use.
  EXPECT_FALSE(rig.mode.changed()) << "the changes are taken, so that a wait does not keep waking for them";
}

}  // namespace

}  // namespace lumvane
