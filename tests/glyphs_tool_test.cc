// The built lumvane_glyphs as a user runs it: the set it writes into a folder, and how it refuses.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tables/bitmap_file_name.h"
#include "testing/bmp_reader.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"
#include "tools/glyph_set.h"
#include "version.h"

namespace lumvane {

namespace {

// The tool's path goes first and each argument follows as an element of its own, so a folder name
// with blanks needs no quoting here. An empty `directory` leaves the run's own default in place.
PipedResult runGlyphs(const std::vector<std::string>& arguments, const std::string& directory = "") {
  PipedRun run;
  if (!directory.empty()) run.directory = directory;
  run.command = {LUMVANE_GLYPHS_TOOL};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  return runPiped(run);
}

// Draws the glyph in the form that decodeBmp gives its rows, one string per row from row 0 and '#'
// for a dark dot, so that the two compare with == and a mismatch prints as a picture.
std::vector<std::string> rowsOf(const GlyphBitmap& glyph) {
  std::vector<std::string> rows;
  for (int row = 0; row < kGlyphSize; ++row) {
    std::string dots;
    for (int column = 0; column < kGlyphSize; ++column) dots += glyph.dark(row, column) ? '#' : '.';
    rows.push_back(dots);
  }
  return rows;
}

TEST(GlyphsTool, WritesEveryBitmapAndLeavesTheRestOfTheFolderAlone) {
  ScratchFolder folder;
  folder.write("notes.txt", "mine\n");
  folder.write("zz.bmp", "not a bitmap of the set");
  // This name is not put into the expected list by hand, so the test also needs the set to have
  // it. Its text must be gone afterwards, since every bitmap of the set is decoded below.
  folder.write("40.bmp", "an old file in the way");

  const PipedResult run = runGlyphs({folder.path()});
  EXPECT_TRUE(run.status.exitedWith(0)) << run.status << "\n" << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");

  std::vector<std::string> expected = {"notes.txt", "zz.bmp"};
  for (const int name : bitmapNames()) expected.emplace_back(bitmapFileName(name));
  // ScratchFolder::names() sorts by characters and not by number, so "100.bmp" would come before
  // "40.bmp"; the expected list needs the same order to compare equal.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
  EXPECT_EQ(folder.read("notes.txt"), "mine\n");
  EXPECT_EQ(folder.read("zz.bmp"), "not a bitmap of the set");

  for (const int name : bitmapNames()) {
    SCOPED_TRACE(bitmapFileName(name));
    const DecodedBmp decoded = decodeBmp(folder.read(std::string(bitmapFileName(name))));
    EXPECT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.rows, rowsOf(GlyphSet::builtIn().forBitmap(name)));
  }
}

TEST(GlyphsTool, AFolderItCannotFillGetsAClearErrorAndAFailingExit) {
  ScratchFolder folder;
  folder.write("plain-file", "");
  // The tool is expected to fail on the first name that bitmapNames() gives, so both the link and
  // the error text below are made from it.
  const std::string first(bitmapFileName(bitmapNames().front()));
  ScratchFolder full;
  const bool haveFullDevice = std::filesystem::exists("/dev/full");
  // The first bitmap leads to a device that is always full, as a disk without room would be.
  if (haveFullDevice) std::filesystem::create_symlink("/dev/full", full.pathOf(first));

  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string errors;
  };
  // Exit code 2 stands for a wrong number of arguments, 1 for a folder that was named properly but
  // cannot be filled.
  std::vector<Case> cases = {
      {{}, 2, "usage: lumvane_glyphs DIR\n"},
      {{"a", "b"}, 2, "usage: lumvane_glyphs DIR\n"},
      {{folder.pathOf("missing")}, 1, "lumvane_glyphs: no such folder: " + folder.pathOf("missing") + "\n"},
      {{folder.pathOf("plain-file")},
       1,
       "lumvane_glyphs: not a folder: " + folder.pathOf("plain-file") + "\n"},
  };
  // A vector and not an array holds the cases, because this one depends on the host.
  if (haveFullDevice) {
    cases.push_back(
        {{full.path()}, 1, "lumvane_glyphs: cannot write " + full.pathOf(first) + ": Disk full\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    const PipedResult run = runGlyphs(c.arguments);
    EXPECT_TRUE(run.status.exitedWith(c.exitCode)) << run.status;
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, "");
  }
  // Compares the whole folder, so a refused run must neither create "missing" nor leave a bitmap
  // behind.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"plain-file"});
  // Comes last so that the other cases have run by now; a failure among them still fails the test,
  // skip or not.
  if (!haveFullDevice) GTEST_SKIP() << "no /dev/full on this host, so a full disk is not tried";
}

TEST(GlyphsTool, HelpAndVersionGoToStandardOutputAndWriteNothing) {
  ScratchFolder folder;
  const std::string version = std::string("lumvane_glyphs (lumvane) ") + std::string(kVersionText) + "\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string firstLine;
  };
  // The folder stands before --help in one case and after -V in another: the option wins in either
  // place, and the check after the loop sees that nothing was written.
  const Case cases[] = {
      {{"--help"}, "Usage: lumvane_glyphs DIR\n"},
      {{"-h"}, "Usage: lumvane_glyphs DIR\n"},
      {{folder.path(), "--help"}, "Usage: lumvane_glyphs DIR\n"},
      {{"--version"}, version},
      {{"-V", folder.path()}, version},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const PipedResult run = runGlyphs(c.arguments);
    EXPECT_TRUE(run.status.exitedWith(0)) << run.status;
    // Keeps the text up to and including the first line end: for the help it is at index 25, so 26
    // characters are taken. Without a line end, npos + 1 wraps to 0 and the empty string fails the
    // comparison.
    EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1), c.firstLine);
    EXPECT_EQ(run.errors, "");
  }
  EXPECT_NE(runGlyphs({"--help"}).output.find("  -V, --version  show the version and exit\n"),
            std::string::npos);
  EXPECT_TRUE(folder.names().empty());
}

TEST(GlyphsTool, AnUnknownOptionIsAWrongCallAndADoubleDashEndsTheOptions) {
  ScratchFolder folder;
  const PipedResult unknown = runGlyphs({"--colour", folder.path()});
  EXPECT_TRUE(unknown.status.exitedWith(2)) << unknown.status;
  EXPECT_EQ(unknown.errors, "lumvane_glyphs: unknown option --colour\nusage: lumvane_glyphs DIR\n");
  EXPECT_EQ(unknown.output, "");
  EXPECT_TRUE(folder.names().empty());

  // A folder whose name begins with a dash.
  std::filesystem::create_directory(folder.pathOf("-pics"));
  // Run from inside the scratch folder, because a full path would begin with a slash and never
  // look like an option.
  const PipedResult run = runGlyphs({"--", "-pics"}, folder.path());
  EXPECT_TRUE(run.status.exitedWith(0)) << run.status << "\n" << run.errors;
  EXPECT_TRUE(
      std::filesystem::exists(folder.pathOf("-pics/" + std::string(bitmapFileName(bitmapNames().front())))));
}

TEST(GlyphsTool, AFolderWithoutWritePermissionIsRefused) {
  // Root is not bound by the permission bits, so the write would succeed and the test would fail
  // for no fault of the tool.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder can still be written";
  ScratchFolder folder;
  ::chmod(folder.path().c_str(), 0555);
  // Mode 0555 lets the folder be listed and entered but not written to. The usual mode is back
  // before the first check.
  const PipedResult run = runGlyphs({folder.path()});
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_TRUE(run.status.exitedWith(1)) << run.status;
  // The text must match in full, so the tool has to stop at the first bitmap and not report each
  // one in turn.
  EXPECT_EQ(run.errors, "lumvane_glyphs: cannot write " +
                            folder.pathOf(std::string(bitmapFileName(bitmapNames().front()))) +
                            ": Path/File access error\n");
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace

}  // namespace lumvane
