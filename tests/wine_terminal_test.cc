// The Windows build's terminal mode, run under wine on a pseudo-terminal: wine's console shows the
// program's screen buffer on the terminal, so the keys go in and the screen is read as on a POSIX
// host. .ci/windows runs these once the cross build is made, naming it in LUMVANE_WINDOWS_BUILD;
// without it or without wine they skip. Wine draws its console with sequences of its own, so the
// screen is read cell by cell rather than matched byte by byte, and wine does not give back the rows
// that were on the terminal before the run, so they are not looked for.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tables/char_tables.h"
#include "testing/program_file.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "testing/screen_model.h"

namespace lumvane {

namespace {

const std::string kPrompt = "Enter .PRG file name ? ";
const std::string kTextQuestion = "Text output file   [Y]es/[n]o ?";
const std::string kHtmlQuestion = "HTML output file   [Y]es/[n]o ?";
const std::string kClosing = "Press any key to exit.";
const std::string kHitAnyKey = "Hit any key to return to system";

// Keys as an xterm sends them, those that wine's console reads from a terminal.
const std::string kUp = "\x1b[A";
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kInsert = "\x1b[2~";
const std::string kDelete = "\x1b[3~";
const std::string kF1 = "\x1bOP";
const std::string kBackspace = "\x7f";
const std::string kCtrlC = "\x03";
const std::string kEsc = "\x1b";

// 10 PRINT "HI" / 20 GOTO 10
const std::string kProgram = programFile({{10, "\x99 \"HI\""}, {20, "\x89 10"}});

// Wine draws the whole console again when the screen buffer changes, so the waits look at the screen.
constexpr int kWineWaitMs = 8000;

std::string searchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  // One folder a pass, up to the last.
  while (at <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    const std::string candidate = folders.substr(at, end - at) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return std::string();
}

// LUMVANE_WINDOWS_BUILD names the cross build's folder; the program is started from another folder.
std::string windowsProgram() {
  const char* build = std::getenv("LUMVANE_WINDOWS_BUILD");
  if (build == nullptr || build[0] == '\0') return std::string();
  char* resolved = ::realpath((std::string(build) + "/lumvane.exe").c_str(), nullptr);
  if (resolved == nullptr) return std::string();
  const std::string program = resolved;
  std::free(resolved);
  return program;
}

// WINE names it as .ci/windows does; otherwise it is looked for on the PATH.
std::string wineProgram() {
  const char* named = std::getenv("WINE");
  if (named != nullptr && named[0] != '\0') return named[0] == '/' ? std::string(named) : searchPath(named);
  const std::string wine = searchPath("wine");
  return wine.empty() ? searchPath("wine64") : wine;
}

class WineTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    wine = wineProgram();
    program = windowsProgram();
    if (wine.empty()) GTEST_SKIP() << "wine is not installed (apt-get install wine64)";
    if (program.empty()) {
      GTEST_SKIP() << "no Windows build named: LUMVANE_WINDOWS_BUILD=build-win, after the cross build";
    }
    if (!ScreenModel::available())
      GTEST_SKIP() << "the tests were built without libvterm, so the screen cannot be read";
    folder.write("game.prg", kProgram);
  }

  // The program on a terminal of its own, once wine's console has taken the terminal's keys raw:
  // keys sent before that would be echoed by the terminal itself.
  std::unique_ptr<PtySession> start(unsigned short columns = 80, bool native = false) const {
    PtyOptions options;
    options.columns = columns;
    options.directory = folder.path();
    if (!native) options.program = {wine, program};
    auto session = std::make_unique<PtySession>(options);
    for (int waited = 0; waited < kWineWaitMs && (session->settingsNow().c_lflag & ECHO) != 0; waited += 20) {
      session->staysQuiet(20);
    }
    return session;
  }

  // Reads until the typed line after the prompt shows `typed`; true when it did in time. Wine's
  // console draws in its own time, so a screen is looked at once it shows what is waited for.
  static bool waitForTyped(PtySession& session, const std::string& typed, int timeoutMs = kWineWaitMs) {
    std::string expected = kPrompt + typed;
    expected.erase(expected.find_last_not_of(' ') + 1);
    const auto shown = [&] {
      const ScreenModel screen = screenOf(session);
      const int row = screen.lastRowStartingWith(kPrompt);
      return row >= 0 && screen.text(row) == expected;
    };
    for (int waited = 0; waited < timeoutMs && !shown(); waited += 50) session.staysQuiet(50);
    return shown();
  }

  static ScreenModel screenOf(const PtySession& session, int columns = 80) {
    ScreenModel screen(columns, 30);
    screen.feed(session.output());
    return screen;
  }

  // Reads until a row of the screen starts with `text`; true when one did in time.
  static bool waitForRow(PtySession& session, const std::string& text, int columns = 80) {
    for (int waited = 0; waited < kWineWaitMs; waited += 50) {
      if (screenOf(session, columns).lastRowStartingWith(text) >= 0) return true;
      session.staysQuiet(50);
    }
    return screenOf(session, columns).lastRowStartingWith(text) >= 0;
  }

  static std::string rowsOf(const PtySession& session) {
    std::string text;
    for (const std::string& row : screenOf(session).rows()) text += row + "\n";
    return text;
  }

  // The prompt, then `name` typed and Enter; then the text question.
  static void answerName(PtySession& session, const std::string& keys) {
    ASSERT_TRUE(waitForRow(session, kPrompt)) << rowsOf(session);
    session.send(keys + "\r");
    ASSERT_TRUE(waitForRow(session, kTextQuestion)) << rowsOf(session);
  }

  // The closing prompt or the report's, then keys until the run ends; the screen as it stood at that
  // prompt, since wine's console clears the terminal once the program has ended.
  static ScreenModel finish(PtySession& session, int status = 0, int columns = 80) {
    const std::string last = status == 0 ? kClosing : kHitAnyKey;
    EXPECT_TRUE(waitForRow(session, last, columns)) << rowsOf(session);
    ScreenModel shown = screenOf(session, columns);
    // Keys typed during the report's pause are dropped: keep pressing.
    for (int press = 0; press < 40 && session.running(); ++press) {
      session.send("x");
      if (session.endsWithin(150)) break;
    }
    const ChildStatus ended = session.waitExit(kWineWaitMs);
    EXPECT_TRUE(ended.exitedWith(status)) << ended;
    // Wine's console process gives the terminal its settings back, and may end a moment after the program.
    for (int waited = 0;
         waited < kWineWaitMs && !sameSettings(session.settingsBefore(), session.settingsNow());
         waited += 20) {
      ::usleep(20 * 1000);
    }
    EXPECT_TRUE(sameSettings(session.settingsBefore(), session.settingsNow()))
        << describeSettings(session.settingsBefore()) << " / " << describeSettings(session.settingsNow());
    return shown;
  }

  std::string wine;
  std::string program;
  ScratchFolder folder;
};

}  // namespace

TEST_F(WineTerminal, DialogueAndListingShowInThePcColoursCellByCell) {
  auto session = start();
  answerName(*session, "game");
  // None of these answers a question, Ctrl+C (which wine's console reports as an event) included.
  session->send("x1" + kF1 + kUp + kCtrlC + "\t");
  session->staysQuiet(300);
  session->send("y");
  ASSERT_TRUE(waitForRow(*session, kHtmlQuestion)) << rowsOf(*session);
  session->send("n");
  const ScreenModel screen = finish(*session);
  EXPECT_EQ((std::vector<std::string>{"game.prg", "game.txt"}), folder.names());
  const int banner = screen.lastRowStartingWith("Quorlith v");
  ASSERT_GE(banner, 0) << rowsOf(*session);
  const std::vector<std::string> expected = {
      screen.text(banner), "",           kPrompt + "game", kTextQuestion, kHtmlQuestion, "LOAD address $1001",
      "10 PRINT \"HI\"",   "20 GOTO 10", kClosing,
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i], screen.text(banner + static_cast<int>(i))) << i;
  }
  // The line number blue, keywords red, the quote green, the rest bright white, cell by cell; a blank
  // looks the same in every colour, so its colour is not looked at.
  const auto expectColours = [&screen](int row, const std::vector<int>& colours) {
    for (std::size_t column = 0; column < colours.size(); ++column) {
      const ScreenModel::Cell cell = screen.cell(row, static_cast<int>(column));
      if (cell.character.empty() || cell.character == " ") continue;
      EXPECT_EQ(colours[column], cell.color)
          << "row " << row << ", column " << column << ": " << cell.character;
    }
  };
  expectColours(banner + 6, {1, 1, 1, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2});
  expectColours(banner + 7, {1, 1, 1, 4, 4, 4, 4, 4, 15, 15});
  expectColours(banner, std::vector<int>(screen.text(banner).size(), 15));
  expectColours(banner + 2, std::vector<int>(kPrompt.size() + 4, 15));
  expectColours(banner + 8, std::vector<int>(kClosing.size(), 15));
}

TEST_F(WineTerminal, LineEditorEditsWhatIsTyped) {
  const std::string kHome = "\x1b[H";
  const std::string kEnd = "\x1b[F";
  struct Chunk {
    std::string keys;
    std::string shown;  // the typed line once the keys are taken
  };
  struct Case {
    const char* edit;
    std::vector<Chunk> chunks;  // each sent once the one before shows, so that a lone Esc is a key of its own
  };
  // Each ends as "game"; several edits a run, since each run under wine costs a start of wine's console.
  const Case cases[] = {
      {"left, backspace, home, delete, end, ctrl+h",
       {{"xgamXe" + kLeft + kBackspace + kHome + kDelete, "game"}, {kEnd + "\x08", "gam"}, {"e", "game"}}},
      {"insert overwrites, and again inserts; keys that type nothing",
       {{"gaxx" + kLeft + kLeft + kInsert + "me", "game"},
        {kUp + kF1 + kLeft + kInsert + "!", "gam!e"},
        {kBackspace, "game"}}},
      {"esc erases the line", {{"junk", "junk"}, {kEsc, ""}, {"ga", "ga"}, {kEsc, ""}, {"game", "game"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    auto session = start();
    ASSERT_TRUE(waitForRow(*session, kPrompt)) << rowsOf(*session);
    ScreenModel typed(80, 30);
    for (const Chunk& chunk : c.chunks) {
      session->send(chunk.keys);
      ASSERT_TRUE(waitForTyped(*session, chunk.shown)) << rowsOf(*session);
      typed = screenOf(*session);
    }
    session->send("\r");
    ASSERT_TRUE(waitForRow(*session, kTextQuestion)) << rowsOf(*session);
    session->send("yn");
    finish(*session);
    EXPECT_TRUE(folder.exists("game.txt")) << ::testing::PrintToString(folder.names());
    std::remove(folder.pathOf("game.txt").c_str());
    EXPECT_EQ(0, typed.beeps());
  }
}

TEST_F(WineTerminal, CtrlCBreaksTheLineAndWaitsForAKey) {
  auto session = start();
  ASSERT_TRUE(waitForRow(*session, kPrompt)) << rowsOf(*session);
  // Wine's console hands Ctrl+C on as a console event, which stands for Ctrl+Break too.
  session->send("gam" + kLeft);
  ASSERT_TRUE(waitForTyped(*session, "gam")) << rowsOf(*session);
  session->send(kCtrlC);
  ASSERT_TRUE(waitForRow(*session, kHitAnyKey)) << rowsOf(*session);
  // Still waiting: only a key ends it.
  EXPECT_FALSE(session->endsWithin(300));
  const ScreenModel screen = finish(*session, 1);
  EXPECT_EQ((std::vector<std::string>{"game.prg"}), folder.names());
  const int row = screen.lastRowStartingWith(kPrompt);
  ASSERT_GE(row, 0) << rowsOf(*session);
  EXPECT_EQ(kPrompt + "gam*Break*", screen.text(row));
  EXPECT_EQ(kHitAnyKey, screen.text(row + 1));
}

TEST_F(WineTerminal, EscBetweenLinesStopsTheListing) {
  std::vector<NumberedLine> lines;
  for (unsigned number = 1; number <= 400; ++number) lines.push_back({number, "\x99 \"LINE\" \xaa 1"});
  folder.write("long.prg", programFile(lines));
  auto session = start();
  answerName(*session, "long");
  // The last answer and Esc in one write: the listing stops after its first line.
  session->send("y");
  ASSERT_TRUE(waitForRow(*session, kHtmlQuestion)) << rowsOf(*session);
  session->send("n\x1b");
  const ScreenModel screen = finish(*session);
  const std::string text = folder.read("long.txt");
  EXPECT_EQ("1 PRINT \"LINE\" + 1\r\n", text);
  const int load = screen.lastRowStartingWith("LOAD address $1001");
  ASSERT_GE(load, 0) << rowsOf(*session);
  EXPECT_EQ("1 PRINT \"LINE\" + 1", screen.text(load + 1));
  EXPECT_EQ(kClosing, screen.text(load + 2));
}

// The rows and their colours, cell by cell, are the native build's on the same terminal: the
// 80-column rule on a wider window, and the rule that a row breaks only between pieces on a
// narrower one.
TEST_F(WineTerminal, RowsAndColoursAreTheNativeBuildsAtAnyWidth) {
  std::string codes;
  for (int i = 0; i < 12; ++i)
    codes +=
        "\x8c\xa4\x8d A\xb3"
        "B\"\xa8\xa1\"";
  folder.write("wide.prg",
               programFile({{10, std::string(30, '\x99')}, {65535, codes}, {30, std::string(150, 'A')}}));
  for (const unsigned short columns : {100, 60}) {
    SCOPED_TRACE(columns);
    std::vector<ScreenModel> screens;
    for (const bool native : {true, false}) {
      auto session = start(columns, native);
      ASSERT_TRUE(waitForRow(*session, kPrompt, columns)) << rowsOf(*session);
      session->send("wide\r");
      ASSERT_TRUE(waitForRow(*session, kTextQuestion, columns)) << rowsOf(*session);
      session->send("nn");
      screens.push_back(finish(*session, 0, columns));
    }
    const ScreenModel& mine = screens[1];
    const ScreenModel& theirs = screens[0];
    const int first = theirs.lastRowStartingWith("LOAD address");
    const int start = mine.lastRowStartingWith("LOAD address");
    ASSERT_GE(first, 0);
    ASSERT_GE(start, 0);
    const int rows = theirs.lastRowStartingWith(kClosing) - first + 1;
    ASSERT_GT(rows, 6);
    for (int row = 0; row < rows; ++row) {
      ASSERT_EQ(theirs.text(first + row), mine.text(start + row)) << "row " << row;
      for (int column = 0; column < columns; ++column) {
        const ScreenModel::Cell cell = theirs.cell(first + row, column);
        if (cell.character.empty() || cell.character == " ") continue;
        EXPECT_EQ(cell.color, mine.cell(start + row, column).color) << "row " << row << ", column " << column;
      }
    }
    EXPECT_LE(static_cast<int>(mine.text(start + 1).size()), 80);
  }
}

}  // namespace lumvane
