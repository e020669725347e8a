/*
 * Feeds argument lists, without the program's name, to parseCommandLine and compares the one-line
 * text that summary() makes of each result with the expected one. A single string comparison thus
 * covers the action, the options, the file list and the wording of an error. The last two tests
 * check the finished texts of usageErrorText and helpText directly.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumvane {

namespace {

using Action = ParsedCommandLine::Action;
using Args = std::vector<std::string>;

// What a reading chose, in one line, so that a table of cases can say it.
std::string summary(const ParsedCommandLine& parsed) {
  // Only kList goes on to the options; the other actions return at once. Options read before a
  // help, version or error result are therefore not compared: "-tV" gives plain "version", with no
  // trace of the -t.
  switch (parsed.action) {
    case Action::kHelp:
      return "help";
    case Action::kVersion:
      return "version";
    case Action::kUsageError:
      return "error: " + parsed.error;
    case Action::kList:
      break;
  }
  const CommandLineOptions& o = parsed.options;
  std::string text = "list";
  // The words come in this fixed order, whatever the order of the arguments, so an expected string
  // must follow it too.
  if (o.writeText) text += " text";
  if (o.writeHtml) text += " page";
  // The brackets make an empty path visible: a bare -g reads "graphics[]", while no -g adds
  // nothing. The cases below also expect "page" before it, since -g turns on the page as well.
  if (o.htmlGraphics) text += " graphics[" + o.imagePath + "]";
  if (!o.outputDir.empty()) text += " dir[" + o.outputDir + "]";
  if (o.quiet) text += " quiet";
  // kAuto adds no word, which is how "--color=never --color=auto" comes to read "list: a": the
  // later option wins.
  if (o.color == ColorWhen::kAlways) text += " always";
  if (o.color == ColorWhen::kNever) text += " never";
  text += ":";
  // Names are joined by single blanks, so a file name holding a blank would read like two files;
  // the cases use none.
  for (const std::string& file : o.files) text += " " + file;
  return text;
}

struct Case {
  Args arguments;
  std::string expected;
};

TEST(CommandLine, ReadsOptionsAndFilesAsGnuToolsDo) {
  // The less obvious rows are about where an argument ends. In "-tgpics/" the g takes the rest of
  // the word as its path, so those letters are not read as options. In "-o -t a" the required
  // argument takes the next word even though it starts with a dash, so -t turns nothing on.
  const Case cases[] = {
      {{"game"}, "list: game"},
      {{"a", "b.prg", "-"}, "list: a b.prg -"},
      {{"-t", "a"}, "list text: a"},
      {{"--text", "--page", "a"}, "list text page: a"},
      {{"-tpq", "a"}, "list text page quiet: a"},
      {{"a", "-t", "b"}, "list text: a b"},
      {{"-g", "a"}, "list page graphics[]: a"},
      {{"-gpics/", "a"}, "list page graphics[pics/]: a"},
      {{"-tgpics/", "a"}, "list text page graphics[pics/]: a"},
      // An optional argument is only ever attached: the next word is a FILE.
      {{"-g", "pics/", "a"}, "list page graphics[]: pics/ a"},
      {{"--graphics=my pics/", "a"}, "list page graphics[my pics/]: a"},
      {{"--graphics=", "a"}, "list page graphics[]: a"},
      {{"--graph", "a"}, "list page graphics[]: a"},
      {{"-o", "out", "a"}, "list dir[out]: a"},
      {{"-oout", "a"}, "list dir[out]: a"},
      {{"--output-dir", "out", "a"}, "list dir[out]: a"},
      {{"--output-dir=out", "a"}, "list dir[out]: a"},
      {{"--out=out", "a"}, "list dir[out]: a"},
      {{"-o", "-t", "a"}, "list dir[-t]: a"},
      {{"--color", "a"}, "list always: a"},
      {{"--color=always", "a"}, "list always: a"},
      {{"--color=never", "a"}, "list never: a"},
      {{"--color=never", "--color=auto", "a"}, "list: a"},
      {{"--colour=never", "a"}, "list never: a"},
      // Two names of one option are no ambiguity.
      {{"--co", "a"}, "list always: a"},
      {{"--", "-t", "--help"}, "list: -t --help"},
      {{"-t", "--", "-x"}, "list text: -x"},
      {{"-q", "-"}, "list quiet: -"},
  };
  for (const Case& c : cases) {
    // All cases share one comparison line, so the trace is what tells a failing argument list from
    // the others.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(c.expected, summary(parseCommandLine(c.arguments)));
  }
}

TEST(CommandLine, HelpAndVersionEndTheReadingWhereTheyStand) {
  // Neither help nor version needs a FILE, so "--help" alone is no missing operand. Reading stops
  // there, which is why the "--bogus" after "--version" goes unreported.
  const Case cases[] = {
      {{"--help"}, "help"},
      {{"-h"}, "help"},
      {{"a", "--he"}, "help"},
      {{"-V"}, "version"},
      {{"--version", "--bogus"}, "version"},
      {{"-tV"}, "version"},
      // A mistake before them is found first.
      {{"--bogus", "--help"}, "error: unrecognized option '--bogus'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(c.expected, summary(parseCommandLine(c.arguments)));
  }
}

TEST(CommandLine, NamesEachMistakeInOneLine) {
  // A short option is reported by its letter alone ("-tx" names 'x'), a long one by its full name;
  // yet the empty folder given to -o is reported under '--output-dir'. In the row "a", "-", "-p"
  // the option follows the "-" it conflicts with, so that conflict can be judged only once the
  // whole list has been read.
  const Case cases[] = {
      {{}, "error: missing file operand"},
      {{"-t"}, "error: missing file operand"},
      {{"-x", "a"}, "error: invalid option -- 'x'"},
      {{"-tx", "a"}, "error: invalid option -- 'x'"},
      {{"--bogus", "a"}, "error: unrecognized option '--bogus'"},
      {{"--=x", "a"}, "error: unrecognized option '--=x'"},
      {{"--text=yes", "a"}, "error: option '--text' doesn't allow an argument"},
      {{"a", "-o"}, "error: option requires an argument -- 'o'"},
      {{"a", "--output-dir"}, "error: option '--output-dir' requires an argument"},
      {{"-o", "", "a"}, "error: invalid argument '' for '--output-dir': DIR names a folder"},
      {{"--color=sometimes", "a"},
       "error: invalid argument 'sometimes' for '--color': WHEN is 'auto', 'always' or 'never'"},
      {{"-t", "-"}, "error: standard input ('-') has no name for a listing file: -t, -p and -g need a FILE"},
      {{"a", "-", "-p"},
       "error: standard input ('-') has no name for a listing file: -t, -p and -g need a FILE"},
      {{"-g", "-"}, "error: standard input ('-') has no name for a listing file: -t, -p and -g need a FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(c.expected, summary(parseCommandLine(c.arguments)));
  }
}

TEST(CommandLine, UsageErrorTextPointsToTheHelp) {
  EXPECT_EQ("lumvane: invalid option -- 'x'\nTry 'lumvane --help'.\n",
            usageErrorText("invalid option -- 'x'"));
}

TEST(CommandLine, HelpShowsEveryOptionThatIsRead) {
  const std::string help = helpText();
  EXPECT_EQ(0u, help.find("Usage: lumvane [OPTION]... FILE...\n"));
  for (const char* shown :
       {"  -t, --text ", "  -p, --page ", "  -g, --graphics[=PATH] ", "  -o, --output-dir=DIR ",
        "  -q, --quiet ", "      --color[=WHEN] ", "  -h, --help ", "  -V, --version "}) {
    // The blank after each name keeps a longer name from matching in its place, and the leading
    // blanks pin the column.
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  }
  // Every line fits an 80-column terminal.
  std::size_t start = 0;
  // The ASSERT in this loop must end the test, not just record a failure: with no newline left,
  // end is npos, end + 1 wraps to 0, and the loop would start over without end.
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    // The length leaves out the newline and counts bytes.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ('\n', help.back());
}

}  // namespace

}  // namespace lumvane
