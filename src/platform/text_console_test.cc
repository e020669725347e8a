/*
 * Checks the console byte by byte and as a picture, with fakes in place of the screen, the
 * keyboard and the terminal mode. A ConsoleRig joins those fakes to one console and sets it up; a
 * test then writes pieces or reads typed lines, and shown() flushes the console's buffer and
 * returns everything sent so far. Where the exact bytes matter they are compared directly; where
 * only the result matters, ScreenModel replays them on a grid and the test looks at rows, cursor
 * and faults. Snapshots taken at a keyboard read show what had been sent by that moment, without a
 * flush by the test.
 */
#include "platform/text_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fake_terminal_mode.h"
#include "platform/key_decoder.h"
#include "platform/run_error.h"
#include "scripted_keyboard.h"
#include "string_sink.h"

namespace {

// These are bytes coming from the keyboard. ScreenModel knows none of their final bytes, so a key
// sequence echoed raw to the screen would show up as a fault.
const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";

/// Plays the bytes sent to the screen on a grid as an xterm-like terminal would, to check where
/// text lands and where the cursor stands. Rows are unbounded, so nothing scrolls away.
class ScreenModel {
 public:
  // The width must be the row width the console works with; otherwise the model sees wraps where
  // the console saw none.
  explicit ScreenModel(int width) : width_(width) {}

  // State carries over between calls, so output may be played in parts as long as no escape
  // sequence is split. Each byte from 0x80 up takes a cell of its own, so a two-byte character
  // would count as two cells: use it for ASCII text.
  void play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\x1b') {
        // playEscape returns the index of the last byte it used, and the loop's own increment then
        // steps to the byte after it.
        i = playEscape(bytes, i);
      } else if (c == '\r') {
        col = 0;
        // Dropping the pending wrap here makes a full row followed by CR LF move down one row. If
        // it were kept, the next character would move down once more and leave an empty row.
        wrapDue_ = false;
      } else if (c == '\n') {
        // Only the row changes: on a terminal screen the console sends CR LF, and a line feed
        // alone would leave the next text starting in the middle of a row.
        ++row;
        wrapDue_ = false;
      } else if (c == '\a') {
        ++beeps;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        faults.push_back("control byte " + std::to_string(c));
      } else {
        put(c);
      }
    }
  }

  /// The rows, trailing blanks removed, trailing empty rows dropped.
  std::vector<std::string> rows() const {
    std::vector<std::string> result;
    // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the row
    // becomes an empty string.
    for (const std::string& r : grid_) result.push_back(r.substr(0, r.find_last_not_of(' ') + 1));
    while (!result.empty() && result.back().empty()) result.pop_back();
    return result;
  }

  // Both count from 0. After the last cell of a row is filled, col stays at width - 1 until the
  // next character or cursor movement.
  int row = 0;
  int col = 0;
  int beeps = 0;
  // Problems are collected rather than failed on the spot, so that a test compares the list with
  // an empty one and a failure prints all of them.
  std::vector<std::string> faults;

 private:
  // Rows are made when first touched, filled with blanks to the full width, so that any column of
  // the grid can be indexed. Expects a row of 0 or more; the reference holds until the grid grows
  // again.
  std::string& rowText(int r) {
    while (static_cast<int>(grid_.size()) <= r) grid_.emplace_back(width_, ' ');
    return grid_[r];
  }

  // Follows the delayed wrap of xterm: with 10 columns the tenth character lands in column 9 and
  // the cursor stays there with the wrap pending; an eleventh would first move to column 0 of the
  // next row.
  void put(char c) {
    if (wrapDue_) {
      // The console has to break rows itself with CR LF, so text that needs this wrap is a fault,
      // even though it is then drawn where a terminal would put it.
      faults.push_back("text relied on the terminal's own wrap");
      ++row;
      col = 0;
      wrapDue_ = false;
    }
    rowText(row)[col] = c;
    if (col == width_ - 1) {
      wrapDue_ = true;
    } else {
      ++col;
    }
  }

  // Understands only sequences that begin with ESC and '['. For any other escape it returns the
  // ESC's own index, so the bytes after it are played as ordinary text; for one cut short it
  // returns the size, which ends the loop in play().
  std::size_t playEscape(std::string_view bytes, std::size_t start) {
    if (start + 1 >= bytes.size() || bytes[start + 1] != '[') {
      faults.push_back("unknown escape");
      return start;
    }
    // Parameters run up to the first byte from 0x40 to 0x7e, which names the command: "\x1b[6C"
    // gives the parameter "6" and the command 'C'.
    std::size_t i = start + 2;
    std::string parameters;
    while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) parameters += bytes[i++];
    if (i >= bytes.size()) {
      faults.push_back("unfinished escape");
      return i;
    }
    // A movement without a number goes one step, as on a terminal. The commands 'J' and 'm' do not
    // look at this value.
    const int n = parameters.empty() ? 1 : std::atoi(parameters.c_str());
    switch (bytes[i]) {
      case 'A':
        row -= n;
        if (row < 0) faults.push_back("cursor above the first row");
        wrapDue_ = false;
        break;
      case 'B':
        row += n;
        wrapDue_ = false;
        break;
      case 'C':
        // A move to the right stops at the last column and does not wrap, so a move that is too
        // long shows up as a wrong cursor column.
        col = std::min(col + n, width_ - 1);
        wrapDue_ = false;
        break;
      case 'J': {
        // Erases from the cursor's own cell to the end of the row, then every row below; cells
        // left of the cursor and rows above keep their text.
        std::string& r = rowText(row);
        for (int c = col; c < width_; ++c) r[c] = ' ';
        for (std::size_t below = row + 1; below < grid_.size(); ++below) grid_[below].assign(width_, ' ');
        break;
      }
      // Colours move nothing, so the grid ignores them; the colour tests compare bytes instead.
      case 'm':
        break;
      default:
        faults.push_back(std::string("unknown sequence ") + bytes[i]);
    }
    return i;
  }

  int width_;
  bool wrapDue_ = false;
  std::vector<std::string> grid_;
};

/// A console on fake parts; by default both sides are terminals 80 columns wide.
struct ConsoleRig {
  // Each chunk is meant as input that arrives separately, which lets a test decide when the
  // console runs out of waiting keys. setUp() runs here, so a test that needs it to fail has to
  // build the parts by hand.
  explicit ConsoleRig(std::vector<std::string> chunks, bool inputTerminal = true, bool outputTerminal = true,
                      int columns = 80)
      : keyboard(std::move(chunks)), mode(inputTerminal, outputTerminal, columns), console(screen, keyboard, mode) {
    console.setUp();
  }
  // The whole string becomes a single chunk, so all the keys are there together. This is also the
  // constructor behind a plain `ConsoleRig rig;`.
  explicit ConsoleRig(std::string typed = "", bool inputTerminal = true, bool outputTerminal = true, int columns = 80)
      : ConsoleRig(std::vector<std::string>{std::move(typed)}, inputTerminal, outputTerminal, columns) {}

  /// Everything sent to the screen so far.
  const std::string& shown() {
    // The console holds its output in a buffer; without the flush the sink would lack whatever was
    // written last. To see what the console sent of its own accord, look at screen.bytes instead.
    console.flush();
    return screen.bytes;
  }

  // Each call replays the output from the very first byte on a fresh grid. Pass the rig's column
  // count when it is below 80.
  ScreenModel model(int width = 80) {
    ScreenModel m(width);
    m.play(shown());
    return m;
  }

  // The console keeps references to the three parts, so they are declared before it: members are
  // built in this order and destroyed in reverse.
  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode;
  TextConsole console;
};

// --- Set-up and restore ---

TEST(TextConsole, SetUpTakesTheTerminalOverAndTellsWhetherItIsInteractive) {
  struct Case {
    bool input;
    bool output;
    bool interactive;
  };
  // All four combinations: setUp() calls the console interactive only when both the input and the
  // output are terminals.
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}}) {
    ConsoleRig rig("", c.input, c.output);
    EXPECT_EQ(rig.mode.enterCalls, 1);
    EXPECT_EQ(rig.console.isInteractive(), c.interactive) << c.input << c.output;
    EXPECT_EQ(rig.shown(), "") << "the terminal itself sends the set-up sequences";
  }
}

TEST(TextConsole, SetUpFailureIsIllegalFunctionCall) {
  StringSink screen;
  ScriptedKeyboard keyboard;
  FakeTerminalMode mode(true, true);
  // Set before setUp() is called, which is why ConsoleRig is not used here.
  mode.failEnter = true;
  TextConsole console(screen, keyboard, mode);
  try {
    console.setUp();
    FAIL() << "set-up should have failed";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Illegal function call");
    EXPECT_EQ(error.site(), FaultSite::kConsoleSetup);
  }
  // setUp() calls enter() before it changes any field, so a throw leaves the console in its plain,
  // non-interactive state.
  EXPECT_FALSE(console.isInteractive());
}

TEST(TextConsole, RestoreSendsHeldOutputThenGivesTheTerminalBack) {
  ConsoleRig rig;
  rig.console.write("bye");
  rig.console.restore();
  EXPECT_EQ(rig.screen.bytes, "bye");
  EXPECT_EQ(rig.mode.leaveCalls, 1);
  EXPECT_FALSE(rig.console.isInteractive());
  // A second restore finds the buffer empty and adds no bytes. The count of leave calls is not
  // compared again, because restore() passes each call on to the mode.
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
  // restore() swallows the error of the flush and goes on to leave(). As it is noexcept, an
  // exception that got out would end the test program instead of failing this line.
  EXPECT_NO_THROW(console.restore());
  EXPECT_EQ(mode.leaveCalls, 1);
}

// --- Colours ---

TEST(TextConsole, ColourIsSentOnlyBeforeTextThatNeedsAnother) {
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
  // The white set between pieces is not sent, because a colour goes out only with visible text.
  // The blank after PRINT is sent while red is still in force, the four green pieces share one
  // sequence, and white (97) appears only for the final A.
  EXPECT_EQ(rig.shown(), "\x1b[34m10 \x1b[31mPRINT \x1b[32m\"HI\"\r\n\x1b[34m20 \x1b[97mA");
}

TEST(TextConsole, BlanksNeedNoColourChange) {
  ConsoleRig rig;
  rig.console.setColor(kPcRed);
  rig.console.write("   ");
  rig.console.setColor(kPcBrightWhite);
  rig.console.write("x");
  rig.console.setColor(kPcGreen);
  rig.console.write(" ");
  rig.console.write(" y");
  // Red is replaced before any visible text, and x is in the starting white, so neither sends a
  // sequence. Green waits through the lone blank and goes out before the whole piece " y", its
  // leading blank included.
  EXPECT_EQ(rig.shown(), "   x \x1b[32m y");
}

TEST(TextConsole, EveryColourOfThePaletteHasItsSgrNumber) {
  // The PC palette counts blue as 1 and red as 4, while SGR counts red as 1 and blue as 4; hence
  // 34 for colour 1 and 31 for colour 4. The bright half repeats the pattern from 90.
  const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  ConsoleRig rig;
  std::string wanted;
  // Starting from 0 makes every step a change, the first one from the initial 15 included, so each
  // x must have a sequence before it.
  for (int color = 0; color < 16; ++color) {
    rig.console.setColor(color);
    rig.console.write("x");
    wanted += "\x1b[" + std::to_string(expected[color]) + "m";
    wanted += "x";
  }
  EXPECT_EQ(rig.shown(), wanted);
}

TEST(TextConsole, CodesInOneCallAreShownAsOneWriteEach) {
  // Wider than some rows, and wider than the copy of short pieces.
  const std::string longPiece(40, 'L');
  // Each entry is text, size and colour. The list mixes the awkward kinds: an empty piece with a
  // colour of its own, a blank one, neighbours of the same colour and one of 40 characters.
  const std::vector<ColoredPiece> line = {
      {"10 ", 3, kPcBlue},        {"PRINT", 5, kPcRed},   {" ", 1, kPcBrightWhite}, {"\"", 1, kPcGreen},
      {"HI", 2, kPcGreen},        {"", 0, kPcRed},        {"   ", 3, kPcBlue},        {"{RVS ON}", 8, kPcGreen},
      {longPiece.data(), 40, kPcRed}, {"\"", 1, kPcGreen}, {"x", 1, kPcBrightWhite},
  };
  // The pieces as the codes 'a', 'b', ... of a table, and many lines' worth of codes in one call,
  // more than the console takes into its buffer at a time.
  std::vector<ColoredPiece> table(256);
  std::string lineCodes;
  for (std::size_t i = 0; i < line.size(); ++i) {
    table['a' + i] = line[i];
    lineCodes += static_cast<char>('a' + i);
  }
  std::string codes;
  // Eleven pieces sixty times over: 660 codes that stand for 3900 characters of text.
  for (int copy = 0; copy < 60; ++copy) codes += lineCodes;
  struct Case {
    bool terminal;
    int columns;
  };
  // At 20 columns the 40-character piece has to be broken; at 7 even "{RVS ON}", 8 characters, no
  // longer fits a row. The last case is plain output, without colours or rows.
  for (const Case c : {Case{true, 80}, Case{true, 20}, Case{true, 7}, Case{false, 80}}) {
    // The two consoles get the same pieces, one through setColor() and write(), the other through
    // writeCodes(). The first one's output is the expected value for the second, so row breaks
    // need not be worked out by hand.
    ConsoleRig oneByOne("", c.terminal, c.terminal, c.columns);
    ConsoleRig inOneCall("", c.terminal, c.terminal, c.columns);
    for (ConsoleRig* rig : {&oneByOne, &inOneCall}) {
      // Begun in another colour part of the way along a row.
      rig->console.setColor(kPcRed);
      rig->console.write("AB");
    }
    for (const char code : codes) {
      // char may be signed, so the code is made unsigned before it serves as an index.
      const ColoredPiece& piece = table[static_cast<unsigned char>(code)];
      oneByOne.console.setColor(piece.color);
      oneByOne.console.write(std::string_view(piece.text, piece.size));
    }
    inOneCall.console.writeCodes(codes, table.data());
    for (ConsoleRig* rig : {&oneByOne, &inOneCall}) {
      // The last piece's colour is still set.
      rig->console.write("y");
      rig->console.endLine();
    }
    EXPECT_EQ(inOneCall.shown(), oneByOne.shown()) << c.terminal << " " << c.columns;
  }
  ConsoleRig rig;
  rig.console.writeCodes("abcd", table.data());
  // Written out by hand, because the comparison above would also pass if both ways were wrong
  // alike.
  EXPECT_EQ(rig.shown(), "\x1b[34m10 \x1b[31mPRINT \x1b[32m\"");
}

// --- The row grid ---

TEST(TextConsole, PieceThatDoesNotFitStartsTheNextRow) {
  ConsoleRig rig;
  rig.console.write(std::string(70, 'x'));
  rig.console.write("PRINT#");
  rig.console.write("{RVS ON}");
  // 70 + 6 = 76 still fits in 80 columns; 76 + 8 = 84 does not, so the whole piece moves to the
  // next row instead of being split.
  EXPECT_EQ(rig.shown(), std::string(70, 'x') + "PRINT#\r\n{RVS ON}");
}

TEST(TextConsole, PieceThatFitsExactlyStaysOnTheRow) {
  ConsoleRig rig;
  rig.console.write(std::string(75, 'x'));
  // 75 + 5 = 80 is not above the width, so the piece stays. The row is now full but no line end is
  // sent yet: the next piece, or endLine(), sends the only one.
  rig.console.write("ABCDE");
  rig.console.write("F");
  rig.console.write(std::string(74, 'y'));
  rig.console.write("GHIJK");
  rig.console.endLine();
  rig.console.write("z");
  EXPECT_EQ(rig.shown(), std::string(75, 'x') + "ABCDE\r\nF" + std::string(74, 'y') + "GHIJK\r\nz");
  const ScreenModel screen = rig.model();
  EXPECT_EQ(screen.faults, std::vector<std::string>{});
  EXPECT_EQ(screen.rows().size(), 3u) << "a full row then a line end leaves no empty row";
}

TEST(TextConsole, BlankPieceAtTheRowEndMovesToo) {
  ConsoleRig rig;
  rig.console.write(std::string(80, 'x'));
  rig.console.write(" ");
  // The blank would be the 81st cell. Being invisible spares it a colour change but not the row
  // break.
  EXPECT_EQ(rig.shown(), std::string(80, 'x') + "\r\n ");
}

TEST(TextConsole, PieceAtTheStartOfARowIsNeverMoved) {
  ConsoleRig rig;
  rig.console.endLine();
  rig.console.write(std::string(80, 'x'));
  // The piece is exactly as wide as the row and starts in column 0, so it needs no break before it
  // and none inside it.
  EXPECT_EQ(rig.shown(), "\r\n" + std::string(80, 'x'));
}

TEST(TextConsole, NarrowTerminalWidthIsUsedAndWideOneIsNot) {
  struct Case {
    int columns;
    std::size_t width;
  };
  // Widths above 80 are cut to 80, and a width of 0 or less counts as unknown and gives 80 too.
  // With 40 columns, 37 + 3 fills the row and the d opens the next.
  for (const Case c : {Case{40, 40}, Case{79, 79}, Case{80, 80}, Case{132, 80}, Case{0, 80}, Case{-1, 80}}) {
    ConsoleRig rig("", true, true, c.columns);
    rig.console.write(std::string(c.width - 3, 'x'));
    rig.console.write("abc");
    rig.console.write("d");
    EXPECT_EQ(rig.shown(), std::string(c.width - 3, 'x') + "abc\r\nd") << c.columns;
  }
}

TEST(TextConsole, TextLongerThanARowIsBrokenAtTheRowEnd) {
  const std::string text = "Path/File access error in module LUMVANE  at address 0C31:0172";
  {
    ConsoleRig rig("", true, true, 20);
    rig.console.write(text);
    rig.console.write("!");
    // The text has 62 characters: three rows of 20 and 2 left over, so the "!" lands in column 2
    // of the fourth row without another break.
    EXPECT_EQ(rig.shown(), text.substr(0, 20) + "\r\n" + text.substr(20, 20) + "\r\n" + text.substr(40, 20) + "\r\n" +
                               text.substr(60) + "!");
  }
  {
    ConsoleRig rig("", true, true, 20);
    rig.console.write("ab");
    rig.console.write(std::string(40, 'z'));
    rig.console.write("c");
    // 2 + 40 is too wide, so the long piece first moves to a fresh row and is then cut into 20 and
    // 20. No line end follows the second half until the c needs one.
    EXPECT_EQ(rig.shown(), "ab\r\n" + std::string(20, 'z') + "\r\n" + std::string(20, 'z') + "\r\nc");
  }
}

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
  // Without a terminal, colours are dropped, 100 characters stay on one line, and a line ends with
  // a line feed alone.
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
  // Before the line is closed the cursor is put at its end, counted from the start of the row: 2
  // cells of prompt and 2 typed make column 4.
  EXPECT_EQ(rig.shown(), "? ab\r\x1b[4C\r\nnext");
  const ScreenModel screen = rig.model();
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? ab", "next"}));
  EXPECT_EQ(screen.faults, std::vector<std::string>{});
}

TEST(TextConsole, InsertAfterLeftRedrawsFromTheCursorOn) {
  ConsoleRig rig("abd" + kLeft + "c\r");
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "abcd");
  // Left puts the cursor in column 4, on the d. The insert sends only "cd" and returns to column
  // 5, just after the c; Enter then goes to the end of the line, column 6.
  EXPECT_EQ(rig.shown(),
            "? abd"
            "\r\x1b[4C"
            "cd\r\x1b[5C"
            "\r\x1b[6C\r\n");
  EXPECT_EQ(rig.model().rows(), std::vector<std::string>{"? abcd"});
}

struct EditScreenCase {
  const char* name;
  std::string typed;
  std::string text;
  // Compared after trailing blanks are removed, so an erased line leaves "?" from the prompt "? ".
  std::string row;
  // Counts from 0 and includes the two cells of the prompt.
  int cursorColumn;
};

TEST(TextConsole, EditingKeysShowTheLineAsItStands) {
  // In the first case two Lefts put the cursor after the b, and the backspace takes the b: one
  // character remains before the cursor, so it stands in column 2 + 1 = 3.
  const EditScreenCase cases[] = {
      {"backspace in the middle", "abcd" + kLeft + kLeft + "\b", "acd", "? acd", 3},
      {"delete in the middle", "abcd" + kHome + kDelete, "bcd", "? bcd", 2},
      {"esc erases", "abcd" + kLeft + "\x1b", "", "?", 2},
      {"esc then typing", "abcd\x1b" "xy", "xy", "? xy", 4},
      {"del byte is backspace", "abc\x7f", "ab", "? ab", 4},
      {"overwrite", "abcd" + kHome + "\x1b[2~" + "XY", "XYcd", "? XYcd", 4},
      {"home then end", "abc" + kHome + kEnd + "d", "abcd", "? abcd", 6},
  };
  for (const EditScreenCase& c : cases) {
    ConsoleRig rig(std::vector<std::string>{c.typed, ScriptedKeyboard::kPause, "\r"});
    rig.console.write("? ");
    // The screen as it stood when the console waited for the Enter key.
    std::string beforeEnter;
    // Runs at each read and overwrites the last snapshot, so what remains is the screen at the
    // read that brings Enter. readLine() flushes before such a read, so the snapshot is complete.
    rig.keyboard.onRead = [&] { beforeEnter = rig.screen.bytes; };
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.text, c.text) << c.name;
    ScreenModel before(80);
    before.play(beforeEnter);
    EXPECT_EQ(before.rows(), std::vector<std::string>{c.row}) << c.name;
    EXPECT_EQ(before.col, c.cursorColumn) << c.name;
    EXPECT_EQ(before.faults, std::vector<std::string>{}) << c.name;
  }
}

TEST(TextConsole, LineLongerThanARowIsEditedAcrossRows) {
  // Ten columns: the prompt and 20 typed characters take three rows.
  const std::string typed = "abcdefghijklmnopqrst";
  ConsoleRig rig(std::vector<std::string>{typed, ScriptedKeyboard::kPause, kHome + "X", ScriptedKeyboard::kPause,
                                          kEnd + "\b\b\b", ScriptedKeyboard::kPause, "\r"},
                 true, true, 10);
  std::vector<std::string> screens;
  // One snapshot for each of the four reads: with the prompt alone, after the typing, after the
  // insert at the start, and after the three backspaces at the end.
  rig.keyboard.onRead = [&] { screens.push_back(rig.screen.bytes); };
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  rig.console.write("next");
  EXPECT_EQ(line.text, "Xabcdefghijklmnopq");
  ASSERT_EQ(screens.size(), 4u);

  ScreenModel typedScreen(10);
  typedScreen.play(screens[1]);
  // 2 + 20 = 22 cells on rows of 10: two full rows and 2 cells on the third, where the cursor
  // stands.
  EXPECT_EQ(typedScreen.rows(), (std::vector<std::string>{"? abcdefgh", "ijklmnopqr", "st"}));
  EXPECT_EQ(typedScreen.row, 2);
  EXPECT_EQ(typedScreen.col, 2);

  ScreenModel insertScreen(10);
  insertScreen.play(screens[2]);
  // The inserted X pushes one character over each row boundary, so all three rows are redrawn,
  // while the cursor goes back up to the cell after the X.
  EXPECT_EQ(insertScreen.rows(), (std::vector<std::string>{"? Xabcdefg", "hijklmnopq", "rst"}));
  EXPECT_EQ(insertScreen.row, 0);
  EXPECT_EQ(insertScreen.col, 3);

  ScreenModel shrunkScreen(10);
  shrunkScreen.play(screens[3]);
  // 23 cells less 3 leave exactly 20, so the third row must be cleared and the cursor comes to its
  // start.
  EXPECT_EQ(shrunkScreen.rows(), (std::vector<std::string>{"? Xabcdefg", "hijklmnopq"}));
  EXPECT_EQ(shrunkScreen.row, 2) << "the cursor stands after the full row, on the next one";
  EXPECT_EQ(shrunkScreen.col, 0);

  const ScreenModel done = rig.model(10);
  // The cursor is already at the start of an empty row, so Enter sends no line end of its own and
  // "next" directly follows the typed text.
  EXPECT_EQ(done.rows(), (std::vector<std::string>{"? Xabcdefg", "hijklmnopq", "next"}));
  EXPECT_EQ(done.faults, std::vector<std::string>{});
}

TEST(TextConsole, CursorMovesBackOverARowBoundary) {
  ConsoleRig rig(std::vector<std::string>{"abcdefghi" + kLeft + kLeft + kLeft + "X", ScriptedKeyboard::kPause, "\r"},
                 true, true, 10);
  std::string beforeEnter;
  rig.keyboard.onRead = [&] { beforeEnter = rig.screen.bytes; };
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "abcdefXghi");
  ScreenModel screen(10);
  screen.play(beforeEnter);
  // Nine characters after the prompt reach cell 10, the first of the second row. Three Lefts from
  // cell 11 lead to cell 8, where the X goes in; the g then fills the first row and h moves down.
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? abcdefXg", "hi"}));
  EXPECT_EQ(screen.row, 0);
  EXPECT_EQ(screen.col, 9);
  EXPECT_EQ(screen.faults, std::vector<std::string>{});
}

TEST(TextConsole, LineThatFillsItsRowEndsWithoutAnEmptyRow) {
  ConsoleRig rig("abcdefgh\r", true, true, 10);
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "abcdefgh");
  rig.console.write("next");
  const ScreenModel screen = rig.model(10);
  // 2 + 8 = 10 fills the row, and showing that has already moved the cursor down. A line end for
  // Enter would leave an empty row before "next".
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? abcdefgh", "next"}));
  EXPECT_EQ(screen.faults, std::vector<std::string>{});
}

TEST(TextConsole, PromptThatFillsTheRowPutsTheTypingOnTheNext) {
  ConsoleRig rig("ab\r", true, true, 10);
  // The prompt takes all 10 columns, so readLine() starts a new row before it echoes anything. The
  // model trims the prompt's last blank.
  rig.console.write("12345678? ");
  EXPECT_EQ(rig.console.readLine(255).text, "ab");
  const ScreenModel screen = rig.model(10);
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"12345678?", "ab"}));
  EXPECT_EQ(screen.faults, std::vector<std::string>{});
}

TEST(TextConsole, CharacterBeyondTheLimitBeeps) {
  ConsoleRig rig(std::string(256, 'a') + "\r");
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  EXPECT_EQ(line.text, std::string(255, 'a'));
  EXPECT_EQ(line.end, LineEnd::kEnter);
  const std::string& bytes = rig.shown();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 1);
  EXPECT_GT(bytes.find('\a'), bytes.rfind('a')) << "the beep comes after the 255th character";
  const ScreenModel screen = rig.model();
  // 2 + 255 = 257 cells are three rows of 80 and 17 more. The line end of Enter then leaves the
  // cursor on the fifth row, row 4.
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"? " + std::string(78, 'a'), std::string(80, 'a'),
                                                     std::string(80, 'a'), std::string(17, 'a')}));
  EXPECT_EQ(screen.row, 4);
  EXPECT_EQ(screen.col, 0);
}

TEST(TextConsole, RefusedKeysBeepOncePerReadOfWaitingInput) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // each one read of the keyboard
    long beeps;
  };
  const std::string full(255, 'a');
  // The beep is armed again only when no key is waiting and a new read is due. Hence three reads
  // of one refused key beep three times, while in the last case b and d are both refused in the
  // same read and beep once, although the c between them was accepted.
  const Case cases[] = {
      {"a paste of 4000 characters", {std::string(4000, 'x')}, 1},
      {"a paste that fills the line and goes on", {std::string(300, 'x')}, 1},
      {"keys typed one by one at the limit", {full, "b", "c", "d"}, 3},
      {"a paste that takes two reads", {std::string(5000, 'x')}, 2},
      {"an accepted key between refused ones in one read", {full + "b\bcd"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> reads = c.reads;
    // Enter comes as a read of its own, so it ends the line without changing how the refused keys
    // are grouped.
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

TEST(TextConsole, Utf8LinesAreShownByScreenCells) {
  // Bytes and cells differ here: e acute is two bytes in one cell, the Han character three bytes
  // in two cells.
  const std::string eAcute = "\xc3\xa9";
  const std::string han = "\xe6\xbc\xa2";
  // Cursor columns in the expected bytes count cells. With 10 columns, "? abcdefg" leaves one cell
  // free, too few for the wide character, so a blank fills it and the character starts the next
  // row; taking it away goes back up to column 9 and clears from there.
  const Utf8EchoCase cases[] = {
      {"backspace takes e acute whole", "h" + eAcute + "\x7f" "llo\r", 80, "hllo",
       "h" + eAcute + "\r\x1b[3C\x1b[J" "llo" "\r\x1b[6C\r\n"},
      {"home and end count cells, not bytes", eAcute + eAcute + "x" + kHome + "#" + kEnd + "y\r", 80,
       "#" + eAcute + eAcute + "xy",
       eAcute + eAcute + "x" "\r\x1b[2C" "#" + eAcute + eAcute + "x\r\x1b[3C" "\r\x1b[6C" "y" "\r\x1b[7C\r\n"},
      {"a wide character that does not fit the row starts the next", "abcdefg" + han + "\r", 10, "abcdefg" + han,
       "abcdefg \r\n" + han + "\r\x1b[2C\r\n"},
      {"taking it away clears the blank before it too", "abcdefg" + han + "\x7f\r", 10, "abcdefg",
       "abcdefg \r\n" + han + "\x1b[1A\r\x1b[9C\x1b[J" "\r\x1b[9C\r\n"},
      {"a mark is sent with its letter", "e\xcc\x81x\r", 80, "e\xcc\x81x", "e\r\x1b[2Ce\xcc\x81x\r\x1b[4C\r\n"},
      {"a byte that is not UTF-8 shows as one cell", "\xff" "a\r", 80, "\xff" "a", "?a\r\x1b[4C\r\n"},
      {"a C1 control shows as one cell", "\xc2\x9b" "a\r", 80, "\xc2\x9b" "a", "?a\r\x1b[4C\r\n"},
      {"a wide character wider than the row", han + "\r", 1, han, "?\r\n\r"},
  };
  for (const Utf8EchoCase& c : cases) {
    ConsoleRig rig(c.typed, true, true, c.columns);
    // The prompt is left out for the one-column case, where it would already be wider than a row.
    rig.console.write(c.columns > 2 ? "? " : "");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.text, c.text) << c.name;
    EXPECT_EQ(rig.shown(), (c.columns > 2 ? "? " : "") + c.shown) << c.name;
  }
}

TEST(TextConsole, TwoByteCharacterPastTheLimitIsRefusedWholeWithABeep) {
  ConsoleRig rig(std::string(254, 'a') + "\xc3\xa9" "b\r");
  rig.console.write("? ");
  // With 254 bytes taken, a two-byte character would make 256, so none of it goes in. The b after
  // it needs one byte and still fits, which brings the line to 255.
  EXPECT_EQ(rig.console.readLine(255).text, std::string(254, 'a') + "b");
  const std::string& bytes = rig.shown();
  // 256 cells end in a row of 16, then come the beep, the b in the 17th cell and the move to the
  // line's end. The sixteen letters, beep and b make 18 bytes, the cursor move 6 and the line end
  // 2: 26 in all.
  EXPECT_EQ(bytes.substr(bytes.size() - 26), std::string(16, 'a') + "\ab\r\x1b[17C\r\n");
  EXPECT_EQ(bytes.find('\xc3'), std::string::npos);
}

TEST(TextConsole, StreamInputGivesTheBytesTypedAsTheLine) {
  // Between the letters stand a byte that is not UTF-8, a C1 control and the first two bytes of an
  // unfinished three-byte character; at the end a combining mark follows the x.
  const std::string typed = "h\xc3\xa9\xff\xc2\x85\xe2\x82" "x\xcc\x81";
  for (const bool terminalOutput : {false, true}) {
    ConsoleRig rig(typed + "\n", false, terminalOutput);
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.text, typed);
    EXPECT_EQ(line.end, LineEnd::kEnter);
    // On a terminal screen the same line is drawn without a raw byte that is not a character.
    EXPECT_EQ(rig.shown(), terminalOutput ? "h\xc3\xa9???" "?x\r\x1b[6Cx\xcc\x81\r\x1b[7C\r\n" : typed + "\n");
  }
}

TEST(TextConsole, StreamLineLongerThanTheLimitEndsAsTooLong) {
  struct Case {
    std::string typed;
    std::string text;
  };
  // The second line has only 255 characters but 256 bytes, and the limit counts bytes. In the
  // third the extra byte is the start of a character and is refused only when the input ends; the
  // refusal is looked at before the end of input, so the line still ends as too long.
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
  // 253 + 2 bytes are exactly 255, the longest line that is accepted.
  ConsoleRig fits(std::string(253, 'a') + "\xc3\xa9\n", false, false);
  EXPECT_EQ(fits.console.readLine(255).end, LineEnd::kEnter);
}

TEST(TextConsole, BreakLeavesTheCursorRightAfterTheTypedText) {
  ConsoleRig rig("abc" + kLeft + kLeft + "\x03");
  rig.console.write("? ");
  const TypedLine line = rig.console.readLine(255);
  EXPECT_EQ(line.end, LineEnd::kBreak);
  EXPECT_EQ(line.text, "abc");
  rig.console.write("*Break*");
  const ScreenModel screen = rig.model();
  // The cursor was two characters back when Ctrl+C came. It is moved to the end of the text first,
  // and no line end is sent, so what follows joins the line instead of overwriting it.
  EXPECT_EQ(screen.rows(), std::vector<std::string>{"? abc*Break*"});
  EXPECT_EQ(screen.faults, std::vector<std::string>{});
  EXPECT_EQ(rig.shown().find("\r\n"), std::string::npos);
}

TEST(TextConsole, EndOfInputEndsTheLineWithOrWithoutText) {
  for (const std::string typed : {"", "ab"}) {
    ConsoleRig rig(typed);
    rig.console.write("? ");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.end, LineEnd::kEndOfInput);
    EXPECT_EQ(line.text, typed);
    rig.console.write("next");
    // End of input closes the row as Enter does, even with nothing typed; of the line ends only a
    // break leaves the cursor on the row.
    EXPECT_EQ(rig.model().rows(), (std::vector<std::string>{typed.empty() ? "?" : "? " + typed, "next"}));
  }
}

// --- Typed lines from a stream ---

TEST(TextConsole, StreamLineEndsAtCrLfOrCrLfOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  // A carriage return ends the line and asks the key reader to skip a line feed that follows, also
  // when it comes with a later read. A line feed asks for nothing, so LF CR makes two lines.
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
    // One more line is asked for, because a line feed left over from CR LF would show up here as
    // an extra empty line.
    EXPECT_EQ(rig.console.readLine(255).end, LineEnd::kEndOfInput) << c.name;
  }
}

TEST(TextConsole, StreamKeyAfterALineSkipsOnlyTheLineFeedOfCrLf) {
  {
    ConsoleRig rig("game\r\nY", false, false);
    EXPECT_EQ(rig.console.readLine(255).text, "game");
    // The line feed was not read by readLine(); the skip it asked for is carried out when the next
    // key is fetched.
    EXPECT_EQ(rig.console.waitKey(), "Y");
  }
  {
    ConsoleRig rig("game\n\nY", false, false);
    EXPECT_EQ(rig.console.readLine(255).text, "game");
    EXPECT_EQ(rig.console.waitKey(), "\n") << "a line feed after a line feed is a key of its own";
  }
}

TEST(TextConsole, PlainOutputShowsTheAnswerOnceAfterItIsTyped) {
  // The backspace takes the b, Esc erases the "ac" that remains, and "de" is the answer. The
  // literal is in two parts because d and e would otherwise be read as further hex digits of the
  // escape.
  ConsoleRig rig("ab\bc\x1b" "de\r\n", false, false);
  rig.console.write("Enter .PRG file name ? ");
  EXPECT_EQ(rig.console.readLine(255).text, "de");
  EXPECT_EQ(rig.shown(), "Enter .PRG file name ? de\n");
  EXPECT_EQ(rig.keyboard.timeouts, std::vector<int>{-1}) << "Esc in a stream is Esc at once";
}

TEST(TextConsole, PlainOutputWithATerminalKeyboardDecodesKeys) {
  ConsoleRig rig("ab" + kLeft + "c\r", true, false);
  rig.console.write("? ");
  EXPECT_EQ(rig.console.readLine(255).text, "acb");
  // The keyboard is a terminal, so Left is decoded and the c goes in before the b. The output is
  // not, so only the finished line is shown.
  EXPECT_EQ(rig.shown(), "? acb\n");
}

TEST(TextConsole, PlainOutputAtTheEndOfInputAndAtBreak) {
  {
    ConsoleRig rig("", false, false);
    rig.console.write("? ");
    EXPECT_EQ(rig.console.readLine(255).end, LineEnd::kEndOfInput);
    // The line feed is sent although nothing was typed, so later output starts on a line of its
    // own.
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
    ConsoleRig rig("ab\x03" "cd", false, false);
    rig.console.write("? ");
    const TypedLine line = rig.console.readLine(255);
    EXPECT_EQ(line.end, LineEnd::kBreak);
    EXPECT_EQ(line.text, "ab");
    rig.console.write("*Break*");
    // A break adds no line feed, and "cd" after the Ctrl+C is not part of the line.
    EXPECT_EQ(rig.shown(), "? ab*Break*");
  }
}

// --- Keys and flushing ---

TEST(TextConsole, OutputIsSentBeforeWaitingForAKeyButNotByAPoll) {
  ConsoleRig rig(std::vector<std::string>{ScriptedKeyboard::kPause, "k", "line\r"});
  std::vector<std::string> atRead;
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
  // A poll asks the keyboard with a timeout of 0; the two others wait without limit, as -1 does
  // for poll(2).
  EXPECT_EQ(rig.keyboard.timeouts, (std::vector<int>{0, -1, -1}));
}

TEST(TextConsole, PollAfterTheEndOfInputSeesNoKeyAndWaitEnds) {
  ConsoleRig rig("k", false, false);
  EXPECT_EQ(rig.console.pollKey(), "k");
  EXPECT_EQ(rig.console.pollKey(), "");
  EXPECT_EQ(rig.console.waitKey(), "");
  EXPECT_EQ(rig.console.waitKey(), "");
  // The first read brings the k and the second meets the end of the input. The later waits return
  // an empty key at once, without asking the keyboard again.
  EXPECT_EQ(rig.keyboard.readCalls, 2);
}

TEST(TextConsole, PauseSendsOutputAndDropsKeysTypedSoFar) {
  ConsoleRig rig(std::vector<std::string>{"typed ahead", ScriptedKeyboard::kPause, "k"});
  rig.console.write("Hit any key to return to system");
  std::string atFirstRead;
  rig.keyboard.onRead = [&] {
    // Only the first read counts: it shows that the message had gone out before the waiting keys
    // were looked at.
    if (rig.keyboard.readCalls == 1) atFirstRead = rig.screen.bytes;
  };
  rig.console.pauseAndDiscardKeys(1);
  EXPECT_EQ(atFirstRead, "Hit any key to return to system");
  // What was typed before the pause is gone, while the key that comes after it is still delivered.
  EXPECT_EQ(rig.console.waitKey(), "k");
}

}  // namespace
