// The built program on a pseudo-terminal of its own: real keys in, the screen stream out, and the
// terminal's settings compared before and after every way out.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/char_tables.h"
#include "tables/hex_digits.h"
#include "testing/program_file.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "testing/screen_model.h"

namespace lumvane {

namespace {

constexpr std::string_view kSetUp = "\x1b[?1049h\x1b[40;97m\x1b[2J\x1b[H";
constexpr std::string_view kRestore = "\x1b[0m\x1b[?25h\x1b[?1049l";

const std::string kPrompt = "Enter .PRG file name ? ";
const std::string kTextQuestion = "Text output file   [Y]es/[n]o ?\r\n";
const std::string kHtmlQuestion = "HTML output file   [Y]es/[n]o ?\r\n";
const std::string kGraphicsQuestion = "HTML file graphics [y]es/[N]o ?\r\n";
const std::string kImagePrompt = "HTML image path or [ENTER]    ? ";
const std::string kLoadLine = "LOAD address $1001\r\n";
const std::string kClosing = "Press any key to exit.\r\n";
const std::string kHitAnyKey = "Hit any key to return to system";

// Keys as an xterm sends them.
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kRight = "\x1b[C";
const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kInsert = "\x1b[2~";
const std::string kDelete = "\x1b[3~";
const std::string kF1 = "\x1bOP";
const std::string kBackspace = "\x7f";
const std::string kCtrlC = "\x03";
const std::string kEsc = "\x1b";

// None of these answers a yes/no question. The lone Esc is told from a sequence by the Esc after it.
// Ctrl+Z typed is a key like the others: the terminal's own suspend is off while the program runs.
const std::string kCtrlZ = "\x1a";
const std::string kNotAnswers = "x1" + kEsc + kF1 + "\x1b[11~" + kUp + kDown + kLeft + kRight + kHome +
                                kDelete + "\x1b[15~" + kCtrlC + "\t" + kCtrlZ;

// 10 PRINT "HI" / 20 GOTO 10
const std::string kProgram = programFile({{10, "\x99 \"HI\""}, {20, "\x89 10"}});

// The screen of the session's terminal, which is 30 rows high.
ScreenModel screenOf(const PtySession& session, int columns) {
  ScreenModel screen(columns, 30);
  screen.feed(session.output());
  return screen;
}

std::string printable(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\x1b') {
      text += "\\e";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (byte < 0x20 || byte >= 0x7f) {
      text += "\\x" + std::string{lowerHexDigit(byte >> 4), lowerHexDigit(byte)};
    } else {
      text += c;
    }
  }
  return text;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

::testing::AssertionResult terminalGivenBack(const PtySession& session) {
  const std::string& out = session.output();
  if (!sameSettings(session.settingsBefore(), session.settingsNow())) {
    return ::testing::AssertionFailure()
           << "terminal settings changed: before " << describeSettings(session.settingsBefore()) << ", after "
           << describeSettings(session.settingsNow());
  }
  if (out.compare(0, kSetUp.size(), kSetUp) != 0) {
    return ::testing::AssertionFailure()
           << "the stream does not start with the set-up: " << printable(out.substr(0, 40));
  }
  if (out.size() < kRestore.size() ||
      out.compare(out.size() - kRestore.size(), kRestore.size(), kRestore) != 0) {
    return ::testing::AssertionFailure() << "the stream does not end with the restore sequence: "
                                         << printable(out.substr(out.size() > 60 ? out.size() - 60 : 0));
  }
  return ::testing::AssertionSuccess();
}

// Keys typed at "Hit any key to return to system" during its pause are dropped, so keep pressing.
void pressKeysUntilEnd(PtySession& session) {
  for (int press = 0; press < 40 && session.running(); ++press) {
    session.send("x");
    if (session.endsWithin(100)) return;
  }
}

// The text that the rows from `first` on show for a line typed there: full rows run on to the next.
std::string typedText(const ScreenModel& screen, int first, int columns) {
  std::string text;
  for (int r = first; r < screen.rowCount(); ++r) {
    const std::string row = screen.written(r);
    text += row;
    if (row.size() < static_cast<std::size_t>(columns)) break;
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

int countOf(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// The pieces the console writes for one program line: the line number text, then one per body byte.
std::vector<std::string> piecesOf(const NumberedLine& line) {
  std::vector<std::string> pieces{std::to_string(line.number) + " "};
  bool inQuote = false;
  for (const char c : line.body) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code == '"') {
      pieces.emplace_back("\"");
      inQuote = !inQuote;
    } else {
      pieces.emplace_back(charTables().textEntry(code, inQuote));
    }
  }
  return pieces;
}

// Empty when the rows hold the pieces in order, no row is wider than `width`, every row ends where a
// piece ends, and a row is ended early only when the next piece would not fit into what is left of it.
std::string checkPieceRows(const std::vector<std::string>& rows, const std::vector<std::string>& pieces,
                           std::size_t width) {
  std::size_t piece = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    if (row.size() > width) return "row " + std::to_string(r) + " is wider than " + std::to_string(width);
    std::size_t used = 0;
    while (used < row.size()) {
      if (piece == pieces.size()) return "row " + std::to_string(r) + " holds more than the line";
      if (row.compare(used, pieces[piece].size(), pieces[piece]) != 0) {
        return "row " + std::to_string(r) + " \"" + row + "\" splits or changes the piece \"" +
               pieces[piece] + "\"";
      }
      used += pieces[piece++].size();
    }
    if (piece < pieces.size() && r + 1 < rows.size() && row.size() + pieces[piece].size() <= width) {
      return "row " + std::to_string(r) + " ends although \"" + pieces[piece] + "\" fits";
    }
  }
  if (piece != pieces.size()) return "the rows end before the line does";
  return std::string();
}

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override { folder.write("game.prg", kProgram); }

  PtyOptions options(unsigned short columns = 80) const {
    PtyOptions o;
    o.columns = columns;
    o.directory = folder.path();
    return o;
  }

  // From the file-name prompt through the questions to the listing, as a user types it.
  static void answer(PtySession& session, const std::string& name, const std::string& keys) {
    ASSERT_TRUE(session.waitFor(kPrompt)) << printable(session.output());
    session.send(name + "\r");
    ASSERT_TRUE(session.waitFor(kTextQuestion)) << printable(session.output());
    session.send(keys);
  }

  static void finish(PtySession& session) {
    ASSERT_TRUE(session.waitFor(kClosing)) << printable(session.output());
    session.send("x");
  }

  ScratchFolder folder;
};

}  // namespace

TEST_F(TerminalRun, YesNoQuestionsTakeOnlyYNAndEnterAndShowNothing) {
  struct Case {
    const char* textKey;
    const char* htmlKey;
    const char* graphicsKey;  // empty: the question must not be asked
    bool imagePath;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"y", "n", "", false, {"game.prg", "game.txt"}},
      {"Y", "\r", "\r", false, {"game.htm", "game.prg", "game.txt"}},
      {"\r", "Y", "y", true, {"game.htm", "game.prg", "game.txt"}},
      {"n", "N", "", false, {"game.prg"}},
      {"N", "y", "Y", true, {"game.htm", "game.prg"}},
      {"n", "y", "n", false, {"game.htm", "game.prg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(std::string(c.textKey) + c.htmlKey + c.graphicsKey));
    std::remove(folder.pathOf("game.txt").c_str());
    std::remove(folder.pathOf("game.htm").c_str());
    PtySession session(options());
    ASSERT_TRUE(session.waitFor(kPrompt));
    session.send("game\r");
    const auto ask = [&session](const std::string& question, const char* key) {
      ASSERT_TRUE(session.waitFor(question)) << printable(session.output());
      session.send(kNotAnswers);
      EXPECT_TRUE(session.staysQuiet(60)) << printable(session.output());
      session.send(key);
    };
    ask(kTextQuestion, c.textKey);
    ask(kHtmlQuestion, c.htmlKey);
    std::string next = kLoadLine;
    if (c.graphicsKey[0] != '\0') {
      ask(kGraphicsQuestion, c.graphicsKey);
      next = kGraphicsQuestion + (c.imagePath ? kImagePrompt : kLoadLine);
      if (c.imagePath) {
        ASSERT_TRUE(session.waitFor(kImagePrompt));
        session.send("\r");
      }
    }
    finish(session);
    EXPECT_TRUE(session.waitExit().exitedWith(0));
    // The chosen letter is not shown either: each question follows the one before directly.
    EXPECT_TRUE(contains(session.output(), kTextQuestion + kHtmlQuestion + next))
        << printable(session.output());
    EXPECT_EQ(c.files, folder.names());
    EXPECT_TRUE(terminalGivenBack(session));
  }
}

TEST_F(TerminalRun, LineEditorEditsWhatIsTyped) {
  const std::string longName =
      "abcdefghij0123456789ABCDEFGHIJklmnopqrstKLMNOPQRSTuvwxyz_-+=UVWXYZ.;!~0a1b2c3d4e5f6g7h8i9jQRSTUVWXYZ";
  ASSERT_EQ(100u, longName.size());
  folder.write(longName + ".prg", kProgram);
  // The long name typed without its 71st character, which is then put in from the line's second row.
  const std::string longTyping = longName.substr(0, 70) + longName.substr(71) + [] {
    std::string left;
    for (int i = 0; i < 29; ++i) left += kLeft;
    return left;
  }() + longName[70] + kEnd;
  struct Case {
    const char* edit;
    std::vector<std::string> chunks;  // sent with a pause between, so that a lone Esc is a key of its own
    std::string name;
    int pauseMs = 80;
  };
  const Case cases[] = {
      {"left and backspace", {"gamXe" + kLeft + kBackspace}, "game"},
      {"home and delete", {"xgame" + kHome + kDelete}, "game"},
      {"home then end", {"ga" + kHome + kEnd + "me"}, "game"},
      {"insert overwrites", {"gaxx" + kLeft + kLeft + kInsert + "me"}, "game"},
      {"insert twice inserts again", {"gme" + kLeft + kLeft + kInsert + kInsert + "a"}, "game"},
      {"esc erases the line", {"junk", kEsc, "game"}, "game"},
      {"esc alone, a long pause after it, erases the line", {"junk" + kEsc, "game"}, "game", 400},
      // As over a laggy link: a key's bytes come apart, and are still the one key.
      {"left whose bytes come apart", {"gamex" + kEsc, "[D" + kDelete}, "game"},
      {"delete whose last bytes come late", {"gamex" + kLeft + "\x1b[", "3~"}, "game", 500},
      {"edits stop at the line's ends",
       {kLeft + kBackspace + kHome + "game" + kRight + kDelete + kEnd},
       "game"},
      {"ctrl+h is backspace",
       {"gamx\x08"
        "e"},
       "game"},
      {"other keys type nothing", {"ga" + kUp + kDown + kF1 + "\x1b[6~" + kCtrlZ + "me"}, "game"},
      {"a line longer than a row, edited on its second row", {"X" + longTyping + kHome + kDelete}, longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    PtySession session(options());
    ASSERT_TRUE(session.waitFor(kPrompt));
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      if (i > 0) session.staysQuiet(c.pauseMs);
      session.send(c.chunks[i]);
    }
    session.send("\r");
    ASSERT_TRUE(session.waitFor(kTextQuestion)) << printable(session.output());
    session.send("yn");
    finish(session);
    EXPECT_TRUE(session.waitExit().exitedWith(0));
    EXPECT_TRUE(folder.exists(c.name + ".txt")) << ::testing::PrintToString(folder.names());
    std::remove(folder.pathOf(c.name + ".txt").c_str());
    if (!ScreenModel::available()) continue;
    const ScreenModel screen = screenOf(session, 80);
    const int row = screen.lastRowStartingWith(kPrompt);
    ASSERT_GE(row, 0);
    EXPECT_EQ(kPrompt + c.name, typedText(screen, row, 80));
    EXPECT_EQ(0, screen.beeps());
    EXPECT_TRUE(screen.faults().empty()) << ::testing::PrintToString(screen.faults());
  }
  SKIP_WITHOUT_SCREEN_MODEL();
}

TEST_F(TerminalRun, LineHolds255CharactersAndBeepsOnceForKeysBeyondThatCameTogether) {
  PtySession session(options());
  ASSERT_TRUE(session.waitFor(kPrompt));
  const std::string line = "game" + std::string(251, ' ');
  session.send(line + "zz\r");
  ASSERT_TRUE(session.waitFor(kTextQuestion)) << printable(session.output());
  session.send("yn");
  finish(session);
  EXPECT_TRUE(session.waitExit().exitedWith(0));
  // Had a "z" been taken, the answer would have been a name of 258 characters.
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
  // Both "z" came in one write, so one beep stands for the two.
  EXPECT_EQ(1, countOf(session.output(), "\a"));
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = screenOf(session, 80);
  const int row = screen.lastRowStartingWith(kPrompt);
  ASSERT_GE(row, 0);
  // 23 + 255 cells: three full rows and 38 cells of the fourth, then the question on the next row.
  EXPECT_EQ(std::string(38, ' '), screen.written(row + 3));
  EXPECT_EQ("Text output file   [Y]es/[n]o ?", screen.text(row + 4));
  EXPECT_EQ(1, screen.beeps());
  EXPECT_TRUE(screen.faults().empty()) << ::testing::PrintToString(screen.faults());
}

TEST_F(TerminalRun, RefusedAnswersAskAgainAndQuotesKeepBlanksAndCommas) {
  folder.write("my, game.prg", kProgram);
  PtySession session(options());
  ASSERT_TRUE(session.waitFor(kPrompt));
  session.send("game,x\r");
  ASSERT_TRUE(session.waitFor("Redo from start\r\n" + kPrompt)) << printable(session.output());
  session.send("\"game\" x\r");
  ASSERT_TRUE(session.waitFor("Redo from start\r\n" + kPrompt)) << printable(session.output());
  session.send("  \"my, game\"  \r");
  ASSERT_TRUE(session.waitFor(kTextQuestion)) << printable(session.output());
  session.send("yn");
  finish(session);
  EXPECT_TRUE(session.waitExit().exitedWith(0));
  EXPECT_EQ((std::vector<std::string>{"game.prg", "my, game.prg", "my, game.txt"}), folder.names());
  EXPECT_TRUE(terminalGivenBack(session));
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = screenOf(session, 80);
  const std::vector<std::string> expected = {
      kPrompt + "game,x",
      "",
      "Redo from start",
      kPrompt + "\"game\" x",
      "",
      "Redo from start",
      kPrompt + "  \"my, game\"",
      "Text output file   [Y]es/[n]o ?",
  };
  const int first = screen.lastRowStartingWith(kPrompt + "game,x");
  ASSERT_GE(first, 0);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i], screen.text(first + static_cast<int>(i))) << i;
  }
}

TEST_F(TerminalRun, CtrlCBreaksTheLineAndWaitsForAKey) {
  PtySession session(options());
  ASSERT_TRUE(session.waitFor(kPrompt));
  session.send("gam" + kLeft + kCtrlC);
  ASSERT_TRUE(session.waitFor(kHitAnyKey)) << printable(session.output());
  // Still waiting: only a key ends it.
  EXPECT_FALSE(session.endsWithin(200));
  pressKeysUntilEnd(session);
  EXPECT_TRUE(session.waitExit().exitedWith(1));
  EXPECT_EQ((std::vector<std::string>{"game.prg"}), folder.names());
  EXPECT_TRUE(terminalGivenBack(session));
  SKIP_WITHOUT_SCREEN_MODEL();
  const ScreenModel screen = screenOf(session, 80);
  const int row = screen.lastRowStartingWith(kPrompt);
  ASSERT_GE(row, 0);
  EXPECT_EQ(kPrompt + "gam*Break*", screen.text(row));
  EXPECT_EQ(kHitAnyKey, screen.text(row + 1));
}

TEST_F(TerminalRun, EscBetweenLinesStopsTheListingAndThePageKeepsItsFoot) {
  std::vector<NumberedLine> lines;
  for (unsigned number = 1; number <= 400; ++number) lines.push_back({number, "\x99 \"LINE\" \xaa 1"});
  folder.write("long.prg", programFile(lines));
  struct Case {
    const char* keys;  // the last answer and what follows it, in one write
    int linesListed;
  };
  const Case cases[] = {{"n\x1b", 1},
                        {"nx\x1b", 2},
                        {"n"
                         "\x1b[A\x1b",
                         2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.keys));
    PtySession session(options());
    answer(session, "long", "y");
    ASSERT_TRUE(session.waitFor(kHtmlQuestion));
    session.send("y");
    ASSERT_TRUE(session.waitFor(kGraphicsQuestion));
    session.send(c.keys);
    finish(session);
    EXPECT_TRUE(session.waitExit().exitedWith(0));
    const std::string text = folder.read("long.txt");
    EXPECT_EQ(c.linesListed, countOf(text, "\r\n")) << printable(text);
    const std::string page = folder.read("long.htm");
    EXPECT_EQ(c.linesListed, countOf(page, "<FONT COLOR=blue>"));
    EXPECT_TRUE(contains(page, "</PRE>\r\n<HR>\r\n")) << printable(page);
    EXPECT_TRUE(contains(session.output(), "\r\n" + kClosing));
    EXPECT_TRUE(terminalGivenBack(session));
  }
}

TEST_F(TerminalRun, PiecesAreNeverSplitOnAWiderOrNarrowerWindow) {
  const std::vector<NumberedLine> lines = {
      {10, std::string(30, '\x99')},
      {20, "\"" +
               [] {
                 std::string codes;
                 for (int i = 0; i < 25; ++i) codes += "\x93\x12\x92";
                 return codes;
               }() +
               "\""},
      {65535,
       [] {
         std::string mixed;
         for (int i = 0; i < 12; ++i)
           mixed +=
               "\x8c\xa4\x8d A\xb3"
               "B\"\xa8\xa1\"";
         return mixed;
       }()},
      {30, std::string(150, 'A')},
  };
  folder.write("wide.prg", programFile(lines));
  SKIP_WITHOUT_SCREEN_MODEL();
  for (const unsigned short columns : {100, 60}) {
    SCOPED_TRACE(columns);
    PtySession session(options(columns));
    answer(session, "wide", "nn");
    finish(session);
    EXPECT_TRUE(session.waitExit().exitedWith(0));
    const ScreenModel model = screenOf(session, columns);
    EXPECT_TRUE(model.faults().empty()) << ::testing::PrintToString(model.faults());
    const std::size_t width = std::min<std::size_t>(80, columns);
    const int row = model.lastRowStartingWith("LOAD address $1001");
    ASSERT_GE(row, 0);
    int next = row + 1;
    for (const NumberedLine& line : lines) {
      const std::vector<std::string> pieces = piecesOf(line);
      std::size_t length = 0;
      for (const std::string& piece : pieces) length += piece.size();
      std::vector<std::string> rows;
      for (std::size_t taken = 0; taken < length && next < model.rowCount(); taken += rows.back().size()) {
        rows.push_back(model.written(next++));
        if (rows.back().empty()) break;
      }
      EXPECT_EQ("", checkPieceRows(rows, pieces, width))
          << "line " << line.number << ": " << ::testing::PrintToString(rows);
    }
    EXPECT_EQ("Press any key to exit.", model.text(next));
    EXPECT_TRUE(terminalGivenBack(session));
  }
}

TEST_F(TerminalRun, KeyAlreadyWaitingEndsTheClosingWait) {
  folder.write("empty.prg", programFile({}));
  {
    // The walker's one poll, after the end link, takes the "a"; the "b" is still waiting at the end.
    PtySession session(options());
    answer(session, "empty", "nnab");
    EXPECT_TRUE(session.waitExit().exitedWith(0)) << printable(session.output());
    EXPECT_TRUE(contains(session.output(), kLoadLine + kClosing));
    EXPECT_TRUE(terminalGivenBack(session));
  }
  {
    PtySession session(options());
    answer(session, "empty", "nna");
    ASSERT_TRUE(session.waitFor(kClosing));
    EXPECT_FALSE(session.endsWithin(200));
    session.send("b");
    EXPECT_TRUE(session.waitExit().exitedWith(0));
    EXPECT_TRUE(terminalGivenBack(session));
  }
}

TEST_F(TerminalRun, EveryWayOutGivesTheTerminalBack) {
  struct Case {
    const char* way;
    std::function<void(PtySession&)> drive;
    std::function<bool(const ChildStatus&)> endedAsItShould;
  };
  const auto exitsWith = [](int code) { return [code](const ChildStatus& s) { return s.exitedWith(code); }; };
  const auto killedBy = [](int signal) {
    return [signal](const ChildStatus& s) { return s.killedBy(signal); };
  };
  const auto atTextQuestion = [](PtySession& s) { TerminalRun::answer(s, "game", ""); };
  const auto atClosing = [](PtySession& s) {
    TerminalRun::answer(s, "game", "nn");
    ASSERT_TRUE(s.waitFor(kClosing));
  };
  const auto atHitAnyKey = [](PtySession& s) {
    ASSERT_TRUE(s.waitFor(kPrompt));
    s.send("nothere\r");
    ASSERT_TRUE(s.waitFor(kTextQuestion));
    s.send("nn");
    ASSERT_TRUE(s.waitFor("File not found in module LUMVANE  at address ")) << printable(s.output());
    ASSERT_TRUE(s.waitFor(kHitAnyKey));
  };
  const Case cases[] = {
      {"normal end",
       [](PtySession& s) {
         TerminalRun::answer(s, "game", "yy\r");
         TerminalRun::finish(s);
       },
       exitsWith(0)},
      {"empty name",
       [](PtySession& s) {
         ASSERT_TRUE(s.waitFor(kPrompt));
         s.send("\r");
       },
       exitsWith(0)},
      {"name of blanks, after editing",
       [](PtySession& s) {
         ASSERT_TRUE(s.waitFor(kPrompt));
         s.send("  x" + kBackspace + kHome + "\r");
       },
       exitsWith(0)},
      {"fatal error report",
       [&](PtySession& s) {
         atHitAnyKey(s);
         pressKeysUntilEnd(s);
       },
       exitsWith(1)},
      {"break",
       [](PtySession& s) {
         ASSERT_TRUE(s.waitFor(kPrompt));
         s.send("ga" + kCtrlC);
         ASSERT_TRUE(s.waitFor(kHitAnyKey));
         pressKeysUntilEnd(s);
       },
       exitsWith(1)},
      {"SIGTERM at a question",
       [&](PtySession& s) {
         atTextQuestion(s);
         s.sendSignal(SIGTERM);
       },
       killedBy(SIGTERM)},
      {"SIGHUP while a name is typed",
       [](PtySession& s) {
         ASSERT_TRUE(s.waitFor(kPrompt));
         s.send("gam" + kLeft);
         ASSERT_TRUE(s.waitFor("gam"));
         s.sendSignal(SIGHUP);
       },
       killedBy(SIGHUP)},
      {"SIGINT at the closing prompt",
       [&](PtySession& s) {
         atClosing(s);
         s.sendSignal(SIGINT);
       },
       killedBy(SIGINT)},
      {"SIGQUIT at the report's key wait",
       [&](PtySession& s) {
         atHitAnyKey(s);
         s.sendSignal(SIGQUIT);
       },
       killedBy(SIGQUIT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    PtySession session(options());
    c.drive(session);
    const ChildStatus status = session.waitExit();
    EXPECT_TRUE(c.endedAsItShould(status)) << status;
    EXPECT_TRUE(terminalGivenBack(session));
  }
}

TEST_F(TerminalRun, EverySignalThatEndsTheProcessGivesTheTerminalBackFirst) {
  const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU,      SIGSYS,
                         SIGTRAP, SIGQUIT, SIGIO,   SIGPWR,    SIGRTMIN, SIGRTMIN + 7, SIGRTMAX,
                         SIGABRT, SIGSEGV, SIGBUS,  SIGILL,    SIGFPE};
  for (const int signal : signals) {
    SCOPED_TRACE(signal);
    if (kSanitizedBuild && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE)) {
      std::printf("[ skipped  ] signal %d: the sanitizer's own handler reports it and exits\n", signal);
      continue;
    }
    PtySession session(options());
    answer(session, "game", "");
    session.sendSignal(signal);
    const ChildStatus status = session.waitExit();
    EXPECT_TRUE(status.killedBy(signal)) << status;
    EXPECT_TRUE(terminalGivenBack(session));
  }
}

TEST_F(TerminalRun, PipeAndFileSizeSignalsAreIgnored) {
  // Ignored, so that a closed reader or a file size limit fails a write, which the report then names.
  PtySession session(options());
  answer(session, "game", "");
  session.sendSignal(SIGPIPE);
  session.sendSignal(SIGXFSZ);
  EXPECT_FALSE(session.endsWithin(100));
  session.send("nn");
  finish(session);
  EXPECT_TRUE(session.waitExit().exitedWith(0));
  EXPECT_TRUE(terminalGivenBack(session));
}

namespace {

// 160 lines of PRINT"{RVS ON}{RVS ON}...": the screen gets eight times the program's bytes, more than the
// terminal's buffers and the program's own hold, so a terminal that stops reading stops the run halfway.
const std::vector<NumberedLine>& longListingLines() {
  static const std::vector<NumberedLine> lines = [] {
    std::vector<NumberedLine> made;
    for (unsigned number = 10; made.size() < 160; number += 10) {
      made.push_back({number, "\x99\"" + std::string(190, '\x12') + "\""});
    }
    return made;
  }();
  return lines;
}

std::string longTextListing() {
  std::string text;
  for (const NumberedLine& line : longListingLines()) {
    text += std::to_string(line.number) + " PRINT\"";
    for (int i = 0; i < 190; ++i) text += "{RVS ON}";
    text += "\"\r\n";
  }
  return text;
}

}  // namespace

TEST_F(TerminalRun, NonBlockingTerminalShowsTheWholeListing) {
  folder.write("long.prg", programFile(longListingLines()));
  PtyOptions o = options();
  o.nonBlocking = true;
  PtySession session(o);
  answer(session, "long", "yn");
  // Not read for a while: the terminal fills, and a non-blocking one refuses the rest until it is read.
  ::poll(nullptr, 0, 150);
  finish(session);
  EXPECT_TRUE(session.waitExit().exitedWith(0))
      << printable(session.output().substr(session.output().size() - 200));
  EXPECT_EQ(160 * 190, countOf(session.output(), "{RVS ON}"));
  EXPECT_EQ(longTextListing(), folder.read("long.txt"));
  EXPECT_TRUE(terminalGivenBack(session));
}

TEST_F(TerminalRun, SignalOrHangUpDuringTheListingLosesNoListedLine) {
  folder.write("long.prg", programFile(longListingLines()));
  const std::string full = longTextListing();
  struct Case {
    const char* way;
    std::function<void(PtySession&)> end;
    int signal;
    bool terminalLeft;  // a terminal that hung up is gone, with nothing to compare
  };
  const Case cases[] = {
      {"SIGTERM", [](PtySession& s) { s.sendSignal(SIGTERM); }, SIGTERM, true},
      {"SIGINT from outside", [](PtySession& s) { s.sendSignal(SIGINT); }, SIGINT, true},
      {"hang-up", [](PtySession& s) { s.closeMaster(); }, SIGHUP, false},
      // As a window closes with a shell in it: the shell passes the hang-up on, and the system sends
      // it again as the shell exits.
      {"hang-up, and SIGHUP twice more",
       [](PtySession& s) {
         s.closeMaster();
         s.sendSignal(SIGHUP);
         s.sendSignal(SIGHUP);
       },
       SIGHUP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    PtySession session(options());
    answer(session, "long", "yn");
    ASSERT_TRUE(session.waitFor(kHtmlQuestion));
    // The terminal stops reading, so the run waits in the middle of the listing.
    ::poll(nullptr, 0, 150);
    c.end(session);
    const ChildStatus status = session.waitExit();
    EXPECT_TRUE(status.killedBy(c.signal)) << status;
    const std::string text = folder.read("long.txt");
    EXPECT_EQ(0, full.compare(0, text.size(), text)) << "not the listing's start";
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        << "ends inside a line, after " << text.size() << " bytes";
    // Every line begun on the screen shows its keyword, and every one of them was written whole.
    EXPECT_GE(countOf(text, "\r\n"), countOf(session.output(), "PRINT"));
    if (c.terminalLeft) {
      EXPECT_TRUE(terminalGivenBack(session));
    }
  }
}

TEST_F(TerminalRun, InputThatEndsNeverHangs) {
  {
    // The keyboard ends at once: the empty answer, on a screen that is still set up and given back.
    PtyOptions o = options();
    o.inputFromNull = true;
    PtySession session(o);
    EXPECT_TRUE(session.waitExit().exitedWith(0)) << printable(session.output());
    EXPECT_FALSE(contains(session.output(), "Text output file"));
    EXPECT_TRUE(terminalGivenBack(session));
    if (ScreenModel::available()) {
      const ScreenModel screen = screenOf(session, 80);
      const int row = screen.lastRowStartingWith(kPrompt);
      ASSERT_GE(row, 0) << printable(session.output());
      EXPECT_EQ("Enter .PRG file name ?", screen.text(row));
    }
  }
  // The terminal hangs up: the run ends wherever it waits. A hung-up terminal is gone, so there are no
  // settings left to compare.
  const std::function<void(PtySession&)> waits[] = {
      [](PtySession& s) { TerminalRun::answer(s, "game", ""); },
      [](PtySession& s) {
        TerminalRun::answer(s, "game", "nn");
        ASSERT_TRUE(s.waitFor(kClosing));
      },
      [](PtySession& s) {
        ASSERT_TRUE(s.waitFor(kPrompt));
        s.send("g" + kCtrlC);
        ASSERT_TRUE(s.waitFor(kHitAnyKey));
      },
  };
  for (const auto& wait : waits) {
    PtySession session(options());
    wait(session);
    session.closeMaster();
    const ChildStatus status = session.waitExit();
    // The hangup reaches the program as SIGHUP, which ends it as that signal does.
    EXPECT_TRUE(status.killedBy(SIGHUP)) << status;
  }
}

TEST_F(TerminalRun, TerminalWithoutColoursIsRefusedBeforeTheBanner) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    PtyOptions o = options();
    o.term = term;
    PtySession session(o);
    EXPECT_TRUE(session.waitExit().exitedWith(1));
    EXPECT_TRUE(contains(session.output(), "Illegal function call in module LUMVANE  at address "))
        << printable(session.output());
    EXPECT_FALSE(contains(session.output(), "Quorlith"));
    EXPECT_FALSE(contains(session.output(), "\x1b"));
    EXPECT_TRUE(sameSettings(session.settingsBefore(), session.settingsNow()));
  }
}

// --- Job control and a resized window ---

namespace {

// The rows in view and the cursor, as a person sees them: each row's written text, and for each cell a
// letter for the colour of a visible character ('.' for a blank or an empty cell).
struct View {
  std::vector<std::string> rows;
  std::vector<std::string> colors;
  ScreenModel::Position cursor;

  bool operator==(const View& other) const {
    return rows == other.rows && colors == other.colors && cursor == other.cursor;
  }
  friend std::ostream& operator<<(std::ostream& os, const View& view) {
    for (std::size_t r = 0; r < view.rows.size(); ++r) {
      if (!view.rows[r].empty()) os << "\n" << r << ": \"" << view.rows[r] << "\" " << view.colors[r];
    }
    return os << "\ncursor at " << view.cursor;
  }
};

View viewOf(const ScreenModel& screen) {
  View view;
  const int top = screen.rowCount() - screen.height();
  for (int r = 0; r < screen.height(); ++r) {
    view.rows.push_back(screen.written(top + r));
    std::string colors;
    for (int column = 0; column < screen.width(); ++column) {
      const ScreenModel::Cell cell = screen.cell(top + r, column);
      if (cell.width == 0) continue;
      const bool blank = cell.character.empty() || cell.character == " ";
      colors += blank ? '.' : cell.color >= 0 ? "0123456789abcdef"[cell.color & 15] : 'x';
    }
    view.colors.push_back(colors.substr(0, colors.find_last_not_of('.') + 1));
  }
  view.cursor = screen.cursor();
  view.cursor.row -= top;
  return view;
}

struct Resize {
  std::size_t at;  // the bytes of the stream that came before the window changed
  int columns;
};

// The screen of a stream sent to a terminal of 30 rows that started `columns` wide and was resized
// at each of `resizes`. Like the terminal it stands for, the model keeps the rows it has.
ScreenModel screenAcross(std::string_view stream, int columns, const std::vector<Resize>& resizes) {
  ScreenModel screen(columns, 30);
  std::size_t fed = 0;
  for (const Resize& resize : resizes) {
    screen.feed(stream.substr(fed, resize.at - fed));
    fed = resize.at;
    screen.resize(resize.columns, 30);
  }
  screen.feed(stream.substr(fed));
  return screen;
}

// The notice a shell writes when its job stops, on whatever screen the terminal shows.
const std::string kStoppedNotice = "\r\n[1]+  Stopped                 lumvane\r\n$ ";

bool rawModes(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

}  // namespace

TEST_F(TerminalRun, StopAndContinueGiveTheTerminalBackAndDrawTheScreenAgain) {
  SKIP_WITHOUT_SCREEN_MODEL();
  struct Place {
    const char* where;
    std::function<void(PtySession&)> reach;
    std::function<void(PtySession&)> finish;
    std::vector<std::string> files;
  };
  const Place places[] = {
      {"while a name is typed, the cursor inside it",
       [](PtySession& s) {
         ASSERT_TRUE(s.waitFor(kPrompt));
         s.send("gamx" + kLeft);
       },
       [](PtySession& s) {
         s.send(kDelete + "e\r");
         ASSERT_TRUE(s.waitFor(kTextQuestion)) << printable(s.output());
         s.send("yn");
         TerminalRun::finish(s);
       },
       {"game.prg", "game.txt"}},
      {"at a question, after the listing's first answer",
       [](PtySession& s) {
         TerminalRun::answer(s, "game", "n");
         ASSERT_TRUE(s.waitFor(kHtmlQuestion));
       },
       [](PtySession& s) {
         s.send("n");
         TerminalRun::finish(s);
       },
       {"game.prg"}},
  };
  struct Way {
    const char* how;
    int signal;
    bool throughTheBackground;
  };
  const Way ways[] = {
      {"SIGTSTP, fg", SIGTSTP, false}, {"SIGTSTP, bg, fg", SIGTSTP, true}, {"SIGSTOP, fg", SIGSTOP, false}};
  for (const Place& place : places) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(place.where) + ", " + way.how);
      std::remove(folder.pathOf("game.txt").c_str());
      PtyOptions o = options();
      o.jobControl = true;
      PtySession session(o);
      place.reach(session);
      session.staysQuiet(100);
      const std::string shown = session.output();
      const ScreenModel before = screenOf(session, 80);
      session.sendSignal(way.signal);
      ASSERT_TRUE(session.waitStopped()) << session.programState();
      if (way.signal == SIGTSTP) {
        // Given back before the stop: the screen, the colours, the cursor and the settings.
        EXPECT_EQ(printable(kRestore), printable(session.output().substr(shown.size())));
        EXPECT_TRUE(sameSettings(session.settingsBefore(), session.settingsNow()))
            << describeSettings(session.settingsNow());
      }
      // As a shell does when its job stops: the terminal and the shell's settings back, and a notice.
      session.shellTakesTerminal(kStoppedNotice);
      if (way.throughTheBackground) {
        session.background();
        // Running, but not in the foreground: the terminal is left alone.
        EXPECT_TRUE(session.staysQuiet(300)) << printable(session.output().substr(shown.size()));
        EXPECT_NE('T', session.programState());
        EXPECT_TRUE(sameSettings(session.settingsBefore(), session.settingsNow()));
      }
      const std::size_t resumedAt = session.output().size();
      session.foreground();
      EXPECT_TRUE(session.waitFor(kSetUp)) << printable(session.output().substr(resumedAt));
      session.staysQuiet(150);
      EXPECT_EQ(0u, session.output().compare(resumedAt, kSetUp.size(), kSetUp))
          << printable(session.output().substr(resumedAt));
      EXPECT_TRUE(rawModes(session.settingsNow())) << describeSettings(session.settingsNow());
      const ScreenModel after = screenOf(session, 80);
      EXPECT_EQ(viewOf(before), viewOf(after));
      EXPECT_TRUE(after.faults().empty()) << ::testing::PrintToString(after.faults());
      place.finish(session);
      EXPECT_TRUE(session.waitExit().exitedWith(0)) << printable(session.output());
      EXPECT_EQ(place.files, folder.names());
      EXPECT_TRUE(terminalGivenBack(session));
    }
  }
}

TEST_F(TerminalRun, StopThatNoShellCanContinueTakesTheTerminalAgainAndEveryWayOutGivesItBack) {
  // No shell can continue these runs, and none takes the terminal. One leads a session of its own, so
  // the system drops SIGTSTP for its process group; the other has no controlling terminal at all, as
  // under setsid, so the terminal has no foreground to wait for. SIGSTOP stops either until SIGCONT.
  // Each time the run takes the terminal again at once, draws its screen again and goes on.
  struct Stop {
    const char* how;
    bool controllingTerminal;
    std::vector<int> signals;
  };
  const Stop stops[] = {
      {"session leader, SIGTSTP", true, {SIGTSTP}},
      {"session leader, SIGSTOP and SIGCONT", true, {SIGSTOP, SIGCONT}},
      {"no controlling terminal, SIGTSTP", false, {SIGTSTP}},
      {"no controlling terminal, SIGSTOP and SIGCONT", false, {SIGSTOP, SIGCONT}},
  };
  struct End {
    const char* how;
    int signal;  // 0: the dialogue goes on to the normal end
  };
  const End ends[] = {{"normal end", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
  for (const Stop& stop : stops) {
    for (const End& end : ends) {
      SCOPED_TRACE(std::string(stop.how) + ", " + end.how);
      std::remove(folder.pathOf("game.txt").c_str());
      PtyOptions o = options();
      o.controllingTerminal = stop.controllingTerminal;
      PtySession session(o);
      ASSERT_TRUE(session.waitFor(kPrompt));
      session.send("ga");
      session.staysQuiet(100);
      const std::string shown = session.output();
      for (const int signal : stop.signals) {
        session.sendSignal(signal);
        if (signal == SIGSTOP) {
          ASSERT_TRUE(session.waitStopped()) << session.programState();
        }
      }
      // A stop the run meets gives the terminal back first; SIGSTOP gives it no chance.
      const std::string expected =
          (stop.signals[0] == SIGTSTP ? std::string(kRestore) : "") + std::string(kSetUp);
      ASSERT_TRUE(session.waitFor(expected)) << printable(session.output().substr(shown.size()));
      session.staysQuiet(100);
      EXPECT_EQ(0, session.output().compare(shown.size(), expected.size(), expected))
          << printable(session.output().substr(shown.size()));
      EXPECT_TRUE(rawModes(session.settingsNow())) << describeSettings(session.settingsNow());
      if (ScreenModel::available()) {
        ScreenModel before(80, 30);
        before.feed(shown);
        EXPECT_EQ(viewOf(before), viewOf(screenOf(session, 80)));
      }
      if (end.signal == 0) {
        // Keys are read and answered again.
        session.send("me\r");
        ASSERT_TRUE(session.waitFor(kTextQuestion)) << printable(session.output());
        session.send("yn");
        finish(session);
        EXPECT_TRUE(session.waitExit().exitedWith(0)) << printable(session.output());
        EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
      } else {
        session.sendSignal(end.signal);
        const ChildStatus status = session.waitExit();
        EXPECT_TRUE(status.killedBy(end.signal)) << status;
      }
      EXPECT_TRUE(terminalGivenBack(session));
    }
  }
}

TEST_F(TerminalRun, EveryWayOutAfterAStopGivesTheTerminalBack) {
  struct Case {
    const char* way;
    std::function<void(PtySession&)> afterTheStop;
    std::function<bool(const ChildStatus&)> endedAsItShould;
  };
  const auto exitsWith = [](int code) { return [code](const ChildStatus& s) { return s.exitedWith(code); }; };
  const auto killedBy = [](int signal) {
    return [signal](const ChildStatus& s) { return s.killedBy(signal); };
  };
  // Continued in the background, the run has given the terminal back (at the stop, or now after a
  // SIGSTOP, which it could not meet) and draws nothing.
  const auto continuedInTheBackground = [](PtySession& s) {
    s.background();
    s.staysQuiet(150);
    const std::string& out = s.output();
    ASSERT_TRUE(out.size() >= kRestore.size() &&
                out.compare(out.size() - kRestore.size(), kRestore.size(), kRestore) == 0)
        << printable(out.substr(out.size() > 60 ? out.size() - 60 : 0));
    EXPECT_TRUE(sameSettings(s.settingsBefore(), s.settingsNow())) << describeSettings(s.settingsNow());
  };
  const Case cases[] = {
      // Keys typed before the program has the terminal again meet the shell's settings, so the test
      // types once the program has sent its set-up.
      {"fg, then the normal end",
       [](PtySession& s) {
         s.foreground();
         ASSERT_TRUE(s.waitFor(kSetUp));
         s.send("\r");
         ASSERT_TRUE(s.waitFor(kTextQuestion));
         s.send("nn");
         TerminalRun::finish(s);
       },
       exitsWith(0)},
      {"fg, then a break",
       [](PtySession& s) {
         s.foreground();
         ASSERT_TRUE(s.waitFor(kSetUp));
         s.send(kCtrlC);
         ASSERT_TRUE(s.waitFor(kHitAnyKey));
         pressKeysUntilEnd(s);
       },
       exitsWith(1)},
      {"SIGTERM while stopped, then fg",
       [](PtySession& s) {
         s.sendSignal(SIGTERM);
         s.foreground();
       },
       killedBy(SIGTERM)},
      {"bg, then SIGTERM",
       [&](PtySession& s) {
         continuedInTheBackground(s);
         s.sendSignal(SIGTERM);
       },
       killedBy(SIGTERM)},
      {"bg, then SIGHUP",
       [&](PtySession& s) {
         continuedInTheBackground(s);
         s.sendSignal(SIGHUP);
       },
       killedBy(SIGHUP)},
      {"bg, then SIGINT from outside",
       [&](PtySession& s) {
         continuedInTheBackground(s);
         s.sendSignal(SIGINT);
       },
       killedBy(SIGINT)},
      {"bg, fg, then the normal end",
       [&](PtySession& s) {
         continuedInTheBackground(s);
         s.foreground();
         ASSERT_TRUE(s.waitFor(kSetUp));
         s.send("\r");
         ASSERT_TRUE(s.waitFor(kTextQuestion));
         s.send("nn");
         TerminalRun::finish(s);
       },
       exitsWith(0)},
  };
  // SIGTSTP is met, and gives the terminal back before the stop; SIGSTOP cannot be met, and leaves the
  // terminal as the run had it, until the shell puts its own settings back.
  for (const int stop : {SIGTSTP, SIGSTOP}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(stop == SIGTSTP ? "SIGTSTP, " : "SIGSTOP, ") + c.way);
      PtyOptions o = options();
      o.jobControl = true;
      PtySession session(o);
      ASSERT_TRUE(session.waitFor(kPrompt));
      session.send("game");
      ASSERT_TRUE(session.waitFor("game"));
      session.sendSignal(stop);
      ASSERT_TRUE(session.waitStopped());
      // Without a notice, so that the stream ends with what the program sent last.
      session.shellTakesTerminal("");
      c.afterTheStop(session);
      const ChildStatus status = session.waitExit();
      EXPECT_TRUE(c.endedAsItShould(status)) << status;
      EXPECT_TRUE(terminalGivenBack(session));
    }
  }
}

TEST_F(TerminalRun, SuspendedOutputNeverHoldsUpTheWayOut) {
  // A terminal whose output is suspended (XOFF, Scroll Lock, tcflow) takes nothing, and a blocking
  // write to it waits until the output is resumed, as with a reader that has stalled. One signal must
  // still end the run at once, with the settings given back; the screen's bytes cannot reach such a
  // terminal, so only the settings are compared.
  folder.write("long.prg", programFile(longListingLines()));
  struct Case {
    const char* way;
    bool jobControl;
    std::function<void(PtySession&)> reach;
    std::function<void(PtySession&)> end;
    int signal;
  };
  const auto sends = [](int signal) { return [signal](PtySession& s) { s.sendSignal(signal); }; };
  const Case cases[] = {
      {"SIGTERM at a question", false, [](PtySession& s) { TerminalRun::answer(s, "game", ""); },
       sends(SIGTERM), SIGTERM},
      {"SIGHUP while a name is typed", false,
       [](PtySession& s) {
         ASSERT_TRUE(s.waitFor(kPrompt));
         s.send("gam" + kLeft);
         ASSERT_TRUE(s.waitFor("gam"));
       },
       sends(SIGHUP), SIGHUP},
      {"SIGINT while the listing waits for the screen", false,
       [](PtySession& s) {
         TerminalRun::answer(s, "long", "yn");
         ASSERT_TRUE(s.waitFor(kHtmlQuestion));
       },
       sends(SIGINT), SIGINT},
      // Stopped at once, with every signal let in again: the TERM sent while it is stopped ends it as
      // soon as the shell continues it, the output still suspended.
      {"SIGTSTP at a question, then SIGTERM and fg", true,
       [](PtySession& s) { TerminalRun::answer(s, "game", ""); },
       [](PtySession& s) {
         s.sendSignal(SIGTSTP);
         ASSERT_TRUE(s.waitStopped(2000)) << s.programState();
         EXPECT_TRUE(sameSettings(s.settingsBefore(), s.settingsNow())) << describeSettings(s.settingsNow());
         s.shellTakesTerminal("");
         s.sendSignal(SIGTERM);
         s.foreground();
       },
       SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    PtyOptions o = options();
    o.jobControl = c.jobControl;
    PtySession session(o);
    c.reach(session);
    session.suspendOutput();
    const auto start = std::chrono::steady_clock::now();
    c.end(session);
    // The bound is generous for a loaded machine; the run waits a fifth of a second at most each time
    // it gives the terminal back or takes it again.
    EXPECT_TRUE(session.endsWithin(2000)) << "still running, state " << session.programState();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("[ measured ] %s: ended %lld ms after the signal\n", c.way,
                static_cast<long long>(took.count()));
    const ChildStatus status = session.waitExit();
    EXPECT_TRUE(status.killedBy(c.signal)) << status;
    EXPECT_TRUE(sameSettings(session.settingsBefore(), session.settingsNow()))
        << describeSettings(session.settingsNow());
    session.resumeOutput();
  }
}

TEST_F(TerminalRun, ResizedWindowIsDrawnAgainAndTheRowsAfterFollowItsWidth) {
  SKIP_WITHOUT_SCREEN_MODEL();
  folder.write("wide.prg", programFile({
                               {10, std::string(12, '\x99') + "\"" + std::string(9, '\x1c') + "\""},
                               {20, "\x8f " + std::string(70, 'Z')},
                           }));
  struct Case {
    int columns;
    // The rows in view once the window has its new size, a name half typed.
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {40,
       {"Quorlith v1.45. VIC-20 BASIC lister by t", "he lumvane project.", "", "Enter .PRG file name ? wi"}},
      {100, {"Quorlith v1.45. VIC-20 BASIC lister by the lumvane project.", "", "Enter .PRG file name ? wi"}},
      // Fewer columns than the prompt: it is broken at the row's end, and the name follows it.
      {15,
       {"Quorlith v1.45.", " VIC-20 BASIC l", "ister by the lu", "mvane project.", "", "Enter .PRG file",
        " name ? wi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    PtySession session(options());
    ASSERT_TRUE(session.waitFor(kPrompt));
    session.send("wi");
    session.staysQuiet(100);
    const std::size_t resizedAt = session.output().size();
    session.resize(static_cast<unsigned short>(c.columns), 30);
    session.staysQuiet(150);
    std::vector<std::string> expected = c.rows;
    expected.resize(30);
    const View redrawn = viewOf(screenAcross(session.output(), 80, {{resizedAt, c.columns}}));
    EXPECT_EQ(expected, redrawn.rows);
    EXPECT_EQ(
        (ScreenModel::Position{static_cast<int>(c.rows.size()) - 1, static_cast<int>(c.rows.back().size())}),
        redrawn.cursor);

    // The rest of the name, edited at the new width: the typed line is drawn where it now stands.
    session.send("dx" + kBackspace + "e" + kLeft + kLeft + kDelete + "d\r");
    // The dialogue is broken at the rows' ends too, so only the ends of its lines are looked for.
    ASSERT_TRUE(session.waitFor("?\r\n")) << printable(session.output().substr(resizedAt));
    session.send("nn");
    ASSERT_TRUE(session.waitFor("exit.\r\n")) << printable(session.output().substr(resizedAt));
    session.send("x");
    EXPECT_TRUE(session.waitExit().exitedWith(0));
    EXPECT_TRUE(terminalGivenBack(session));
    const ScreenModel screen = screenAcross(session.output(), 80, {{resizedAt, c.columns}});
    EXPECT_TRUE(screen.faults().empty()) << ::testing::PrintToString(screen.faults());
    const std::size_t width = std::min(80, c.columns);
    const int nameRow = screen.lastRowStartingWith(c.rows.back().substr(0, 3));
    ASSERT_GE(nameRow, 0);
    EXPECT_EQ(c.rows.back() + "de", screen.text(nameRow));
    // Each row after the typed line: the questions as dialogue, then the listing by whole pieces.
    int next = nameRow + 1;
    const auto expectDialogue = [&](const std::string& text) {
      for (std::size_t taken = 0; taken < text.size(); taken += width) {
        EXPECT_EQ(text.substr(taken, width), screen.written(next++));
      }
    };
    for (const std::string& question : {kTextQuestion, kHtmlQuestion, kLoadLine}) {
      expectDialogue(question.substr(0, question.size() - 2));
    }
    for (const NumberedLine& line :
         {NumberedLine{10, std::string(12, '\x99') + "\"" + std::string(9, '\x1c') + "\""},
          NumberedLine{20, "\x8f " + std::string(70, 'Z')}}) {
      const std::vector<std::string> pieces = piecesOf(line);
      std::size_t length = 0;
      for (const std::string& piece : pieces) length += piece.size();
      std::vector<std::string> rows;
      for (std::size_t taken = 0; taken < length && next < screen.rowCount(); taken += rows.back().size()) {
        rows.push_back(screen.written(next++));
        if (rows.back().empty()) break;
      }
      EXPECT_EQ("", checkPieceRows(rows, pieces, width))
          << "line " << line.number << ": " << ::testing::PrintToString(rows);
    }
    expectDialogue("Press any key to exit.");
  }
}

TEST_F(TerminalRun, ResizeDuringTheListingShapesTheRowsThatFollow) {
  SKIP_WITHOUT_SCREEN_MODEL();
  folder.write("long.prg", programFile(longListingLines()));
  PtySession session(options());
  answer(session, "long", "n");
  ASSERT_TRUE(session.waitFor(kHtmlQuestion));
  session.send("n");
  // The terminal stops reading, so the run waits in the middle of the listing; there the window shrinks.
  ::poll(nullptr, 0, 150);
  const std::size_t resizedAt = session.output().size();
  session.resize(40, 30);
  finish(session);
  EXPECT_TRUE(session.waitExit().exitedWith(0));
  EXPECT_TRUE(terminalGivenBack(session));
  const ScreenModel screen = screenAcross(session.output(), 80, {{resizedAt, 40}});
  // The screen as it stands at the end: the listing's last rows at the new width, whole pieces each.
  const View end = viewOf(screen);
  const int closing =
      29 - static_cast<int>(std::find(end.rows.rbegin(), end.rows.rend(), "Press any key to exit.") -
                            end.rows.rbegin());
  ASSERT_GT(closing, 10) << end;
  std::vector<std::string> rows(end.rows.begin(), end.rows.begin() + closing);
  // The first row in view may be the tail of a line's rows; the rest are whole.
  rows.erase(rows.begin());
  const NumberedLine last = longListingLines().back();
  std::vector<std::string> pieces = piecesOf(last);
  std::size_t inView = 0;
  for (const std::string& row : rows) inView += row.size();
  std::size_t length = 0;
  for (const std::string& piece : pieces) length += piece.size();
  ASSERT_LE(inView, length) << end;
  // Drop the pieces that scrolled away, so that the rows in view are checked against the line's end.
  while (length > inView && !pieces.empty()) {
    length -= pieces.front().size();
    pieces.erase(pieces.begin());
  }
  EXPECT_EQ(length, inView) << "the rows in view do not start at a piece" << end;
  EXPECT_EQ("", checkPieceRows(rows, pieces, 40)) << end;
}

}  // namespace lumvane
