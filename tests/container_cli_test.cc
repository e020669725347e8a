// The built program lists the programs in disk images, tape archives and PC64 files named on its command
// line. The images are made by Debian's cc1541 and cbmconvert where a test needs an independent maker,
// and by the tests' own builder where they must be damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/container_builder.h"
#include "testing/find_tool.h"
#include "testing/program_lines.h"
#include "testing/pty_session.h"
#include "testing/scratch_folder.h"

namespace lumvane {

namespace {

// 10 PRINT "HI", loaded at $1001; 20 GOTO 10 at $1201; 30 END at $0401.
const std::string kHello = programFile({{10, "\x99 \"HI\""}});
// The second argument is the load address, stored low byte first: 0x1201 becomes the bytes 01 12
// ahead of the program.
const std::string kSecond = programFile({{20, "\x89 10"}}, 0x1201);
const std::string kThird = programFile({{30, "\x80"}}, 0x0401);
// As standard output shows it, with LF ends and the load line. The listing files have CR LF and no
// load line, so the tests spell those out.
const std::string kHelloListing = "LOAD address $1001\n10 PRINT \"HI\"\n";
const std::string kSecondListing = "LOAD address $1201\n20 GOTO 10\n";
const std::string kThirdListing = "LOAD address $0401\n30 END\n";

// Runs the built program with `folder` as its working directory, so images and listing files can
// be named without a path.
PipedResult lumvane(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
  PipedRun run;
  run.command = {LUMVANE_BINARY};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  run.directory = folder.path();
  return runPiped(run);
}

// Runs an image maker in `folder`; the test fails when it does.
void make(const ScratchFolder& folder, const std::string& tool, const std::vector<std::string>& arguments) {
  PipedRun run;
  run.command = {tool};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  run.directory = folder.path();
  const PipedResult result = runPiped(run);
  // ASSERT returns from make alone, not from the test that called it: the failure is recorded and
  // the test goes on to its own checks. It also needs make to return void.
  ASSERT_TRUE(result.status.exitedWith(0)) << tool << ": " << result.status << "\n"
                                           << result.output << result.errors;
}

// A macro and not a function, because GTEST_SKIP has to return from the test itself and the
// variable has to stay in the test's scope. `name` must be a string literal, since it is joined to
// the message. After it, the tool's path is *variable.
#define REQUIRE_TOOL(variable, name)                          \
  const std::optional<std::string> variable = findTool(name); \
  if (!variable)                                              \
  GTEST_SKIP() << name " is not installed, so no image is made to list (apt-get install " name ")"

// One listing as it appears among several. The blank line between two listings is not part of it,
// so the tests put "\n" between two calls.
std::string headed(const std::string& name, const std::string& listing) {
  return "==> " + name + " <==\n" + listing;
}

}  // namespace

TEST(ContainerCommandLine, DisksOfEveryDriveMadeByCc1541ListEachProgramInDirectoryOrder) {
  REQUIRE_TOOL(cc1541, "cc1541");
  // The sizes are whole sectors of 256 bytes: 683 for disk.d64, 768 with -4, 1366 for the d71 and
  // 3200 for the d81. Three cases differ in the image's extension alone, which is how cc1541 is
  // told what to make.
  const struct {
    const char* image;
    std::vector<std::string> options;
    std::size_t size;
  } cases[] = {
      {"disk.d64", {}, 174848},
      {"forty.d64", {"-4"}, 196608},
      {"disk.d71", {}, 349696},
      {"disk.d81", {}, 819200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    ScratchFolder folder;
    folder.write("hello.prg", kHello);
    folder.write("second.prg", kSecond);
    std::vector<std::string> arguments = c.options;
    // A SEQ file between the programs is not one of them.
    for (const char* part : {"-n", "DISK", "-f", "hello", "-w", "hello.prg", "-T", "SEQ", "-f", "notes", "-w",
                             "hello.prg", "-f", "SECOND", "-w", "second.prg", c.image}) {
      arguments.push_back(part);
    }
    make(folder, *cc1541, arguments);
    // Makes sure that cc1541 made the kind of disk the case is about before the listing is judged.
    ASSERT_EQ(folder.read(c.image).size(), c.size);
    const PipedResult result = lumvane(folder, {c.image});
    EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
    // The names keep the letter case they were given to cc1541 in, and the order is that of the
    // directory. An image gets headers even when it is the one FILE on the command line.
    EXPECT_EQ(result.output, headed(std::string(c.image) + ":hello", kHelloListing) + "\n" +
                                 headed(std::string(c.image) + ":SECOND", kSecondListing));
    EXPECT_EQ(result.errors, "");
  }
}

TEST(ContainerCommandLine, DisksMadeByCbmconvertWithAndWithoutErrorBytes) {
  REQUIRE_TOOL(cbmconvert, "cbmconvert");
  for (const char* drive : {"-D4", "-D7", "-D8"}) {
    for (const bool errorBytes : {false, true}) {
      SCOPED_TRACE(std::string(drive) + (errorBytes ? " with error bytes" : ""));
      ScratchFolder folder;
      folder.write("hello.prg", kHello);
      folder.write("Second.prg", kSecond);
      // Made under a neutral name, as the drive option and not the extension tells cbmconvert what
      // to make. The image gets its real name below.
      make(folder, *cbmconvert, {"-v0", drive, "made.img", "hello.prg", "Second.prg"});
      std::string image = folder.read("made.img");
      // One error byte for each sector, "no error".
      if (errorBytes) image.append(image.size() / 256, '\x01');
      // The third character of the option is the drive's digit: -D4 gives disk.d64.
      const std::string name = std::string("disk.") + (drive[2] == '4'   ? "d64"
                                                       : drive[2] == '7' ? "d71"
                                                                         : "d81");
      folder.write(name, image);
      const PipedResult result = lumvane(folder, {name});
      EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
      EXPECT_EQ(result.output,
                headed(name + ":hello", kHelloListing) + "\n" + headed(name + ":Second", kSecondListing));
    }
  }
}

TEST(ContainerCommandLine, AMemberNamedAfterTheImageIsListedAloneIntoFilesNamedAfterIt) {
  REQUIRE_TOOL(cc1541, "cc1541");
  ScratchFolder folder;
  folder.write("hello.prg", kHello);
  folder.write("second.prg", kSecond);
  make(folder, *cc1541, {"-f", "hello", "-w", "hello.prg", "-f", "SECOND", "-w", "second.prg", "disk.d64"});

  // Any letter case finds it when no member has the name as typed.
  PipedResult result = lumvane(folder, {"-t", "disk.d64:second"});
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
  // One member asked for by name is one program, so there is no header, unlike when the whole
  // image is named.
  EXPECT_EQ(result.output, kSecondListing);
  // The listing file is named after the member and not after disk.d64, and it is written beside
  // the image.
  EXPECT_EQ(folder.read("second.txt"), "20 GOTO 10\r\n");

  // With another FILE, each has its header; the listing files go into the output folder.
  std::filesystem::create_directory(folder.pathOf("out"));
  // A member of an image and a plain file can stand on one command line and share the output
  // folder.
  result = lumvane(folder, {"-t", "-p", "-q", "-o", "out", "disk.d64:hello", "hello.prg"});
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(folder.read("out/hello.txt"), "10 PRINT \"HI\"\r\n");
  EXPECT_NE(folder.read("out/hello.htm").find("PRINT"), std::string::npos);
  // Named members come in the order they were asked for, here the reverse of the directory.
  result = lumvane(folder, {"disk.d64:SECOND", "disk.d64:hello"});
  EXPECT_EQ(result.output,
            headed("disk.d64:SECOND", kSecondListing) + "\n" + headed("disk.d64:hello", kHelloListing));

  // A member that is not there fails like a missing file: status 1 and a message with the full
  // name as typed. hello.prg keeps its header because two FILEs were given, though one is shown.
  result = lumvane(folder, {"disk.d64:third", "hello.prg"});
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  EXPECT_EQ(result.errors, "lumvane: disk.d64:third: File not found\n");
  EXPECT_EQ(result.output, headed("hello.prg", kHelloListing));
}

TEST(ContainerCommandLine, SharedAndUnportableNamesGetPortableListingFiles) {
  REQUIRE_TOOL(cc1541, "cc1541");
  ScratchFolder folder;
  folder.write("hello.prg", kHello);
  folder.write("second.prg", kSecond);
  folder.write("third.prg", kThird);
  std::filesystem::create_directory(folder.pathOf("disks"));
  // The directory order is game, GAME, a/b:c*d?, game, con. The numbers in the listing files'
  // names follow from this order.
  make(folder, *cc1541,
       {"-m", "-f",  "game",     "-w",        "hello.prg",    "-N", "-f", "GAME", "-w", "second.prg",
        "-N", "-f",  "a/b:c*d?", "-w",        "third.prg",    "-N", "-f", "game", "-w", "third.prg",
        "-f", "con", "-w",       "hello.prg", "disks/all.d64"});
  // The image is in a folder of its own, to show that the listings go beside the image and not
  // into the working directory.
  const PipedResult result = lumvane(folder, {"-t", "-q", "disks/all.d64"});
  EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
  // Nothing new at the top: these are the folder and the three programs the test wrote.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"disks", "hello.prg", "second.prg", "third.prg"}));
  EXPECT_EQ(folder.read("disks/game.txt"), "10 PRINT \"HI\"\r\n");
  // GAME takes a number because game.txt and GAME.txt would be one file where letter case does not
  // count. It is the second of that name, so ~2, and the later game is ~3.
  EXPECT_EQ(folder.read("disks/game~2.txt"), "20 GOTO 10\r\n");
  // The characters / : * and ? each become an underscore, so a member's name can't lead into
  // another folder.
  EXPECT_EQ(folder.read("disks/a_b_c_d_.txt"), "30 END\r\n");
  EXPECT_EQ(folder.read("disks/game~3.txt"), "30 END\r\n");
  // con is a device name on Windows, with or without an extension, so it gets an underscore in
  // front.
  EXPECT_EQ(folder.read("disks/_con.txt"), "10 PRINT \"HI\"\r\n");
  // The headers show the names as the disk holds them.
  const PipedResult shown = lumvane(folder, {"disks/all.d64"});
  for (const char* header : {"==> disks/all.d64:game <==\n", "==> disks/all.d64:GAME <==\n",
                             "==> disks/all.d64:a/b:c*d? <==\n", "==> disks/all.d64:con <=="}) {
    EXPECT_NE(shown.output.find(header), std::string::npos) << header << " in\n" << shown.output;
  }
  // The second of two equal names is picked by its file's name, and headed as it was asked for.
  EXPECT_EQ(lumvane(folder, {"disks/all.d64:game~3"}).output, kThirdListing);
  // Game matches no member exactly. Of the three that match when case is ignored, the first in the
  // directory is taken, which is the one holding hello.prg.
  EXPECT_EQ(
      lumvane(folder, {"disks/all.d64:game~3", "disks/all.d64:Game"}).output,
      headed("disks/all.d64:game~3", kThirdListing) + "\n" + headed("disks/all.d64:Game", kHelloListing));
}

TEST(ContainerCommandLine, APc64FileIsFoundByItsHeaderWhateverItsName) {
  REQUIRE_TOOL(cbmconvert, "cbmconvert");
  ScratchFolder folder;
  folder.write("hello.prg", kHello);
  make(folder, *cbmconvert, {"-v0", "-P", "hello.prg"});
  const std::string pc64 = folder.read("hello.p00");
  // The length is given because the mark ends in a zero byte, where a string built from the
  // literal alone would stop after seven characters.
  ASSERT_EQ(pc64.substr(0, 8), std::string("C64File\0", 8));
  // The same bytes under the extension of a plain program. Taken as one, the first two letters of
  // the mark would be read as its load address.
  folder.write("renamed.prg", pc64);
  // The last name has no extension and is found as renamed.prg, so the header is looked at after
  // the file has been found.
  for (const char* name : {"hello.p00", "renamed.prg", "renamed"}) {
    SCOPED_TRACE(name);
    const PipedResult result = lumvane(folder, {"-t", name});
    EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
    // No image header here, and the load address is that of the program inside the file.
    EXPECT_EQ(result.output, kHelloListing);
  }
  // Standard input can hold one as well.
  PipedRun run;
  run.command = {LUMVANE_BINARY, "-"};
  run.input = pc64;
  EXPECT_EQ(runPiped(run).output, kHelloListing);
  // It is one program, listed into files named after the file as any program is.
  EXPECT_EQ(folder.read("hello.p00.txt"), "10 PRINT \"HI\"\r\n");
  EXPECT_EQ(folder.read("renamed.txt"), "10 PRINT \"HI\"\r\n");
}

TEST(ContainerCommandLine, TapeArchivesListTheirPrograms) {
  ScratchFolder folder;
  // An entry carries its load address apart from its bytes, so the first two bytes of each program
  // are cut off. DATA is given other type values than the defaults and must not be listed.
  const std::string tape = tapeArchiveOf({{"HELLO", 0x1001, kHello.substr(2)},
                                          {"DATA", 0, "xyz", 1, 0x81},
                                          {"SECOND", 0x1201, kSecond.substr(2)}});
  folder.write("games.t64", tape);
  // The same bytes under an extension that says nothing, so the archive has to be known by its
  // contents.
  folder.write("games.bin", tape);
  for (const char* name : {"games.t64", "games.bin"}) {
    const PipedResult result = lumvane(folder, {name});
    EXPECT_TRUE(result.status.exitedWith(0)) << result.status << "\n" << result.errors;
    // The names go in as capitals and are shown in small letters. DATA leaves no header and no gap
    // between its neighbours.
    EXPECT_EQ(result.output, headed(std::string(name) + ":hello", kHelloListing) + "\n" +
                                 headed(std::string(name) + ":second", kSecondListing));
  }
}

TEST(ContainerCommandLine, DamageIsReportedForTheMemberAndTheRestIsListed) {
  ScratchFolder folder;
  DiskBuilder disk(35);
  disk.addFile("HELLO", kHello);
  // A sector has room for 254 bytes of a file beside its two link bytes, so 600 bytes need three
  // sectors and there is a chain to bend.
  const DiskBuilder::Place loop = disk.addFile("LOOP", std::string(600, '\x01'));
  disk.addFile("SECOND", kSecond);
  // The first two bytes of a sector name the track and sector that come next. Pointed back at the
  // file's own start, they make a chain without an end, which a reader must notice or it would not
  // stop.
  disk.sector({loop.track, loop.sector + 2})[0] = static_cast<char>(loop.track);
  disk.sector({loop.track, loop.sector + 2})[1] = static_cast<char>(loop.sector);
  folder.write("damaged.d64", disk.image());
  DiskBuilder looped(35);
  // The first directory sector, track 18 sector 1, now names itself as the next one. With the
  // directory in doubt, none of this disk's programs can be listed.
  looped.sector(looped.firstDirectorySector())[0] = 18;
  looped.sector(looped.firstDirectorySector())[1] = 1;
  folder.write("looped.d64", looped.image());
  folder.write("short.d64", "not a disk");
  folder.write("hello.prg", kHello);

  // Damage to one file, to a directory and to a whole image, each followed by something else to
  // do. hello.prg comes last to show that the run reaches the end.
  const PipedResult result = lumvane(
      folder, {"damaged.d64", "looped.d64", "short.d64", "looped.d64:game", "damaged.d64:Loop", "hello.prg"});
  EXPECT_TRUE(result.status.exitedWith(1)) << result.status;
  // A member that fails leaves no header, so the listings that worked are still one blank line
  // apart.
  EXPECT_EQ(result.output, headed("damaged.d64:hello", kHelloListing) + "\n" +
                               headed("damaged.d64:second", kSecondListing) + "\n" +
                               headed("hello.prg", kHelloListing));
  // The messages come in the order of the command line. A member asked for by name is shown as
  // typed, Loop, while the reason uses the disk's own name, loop. looped.d64:game reports the
  // broken directory and not a missing file, since the directory could not be read to its end.
  EXPECT_EQ(
      result.errors,
      "lumvane: damaged.d64:loop: Bad record number: loop's chain of sectors comes back to track 1 sector 1\n"
      "lumvane: looped.d64: Bad record number: the directory's chain of sectors comes back to track 18 "
      "sector 1\n"
      "lumvane: short.d64: Bad record number: the disk image has 10 bytes, the size of no 1541, 1571 or 1581 "
      "disk\n"
      "lumvane: looped.d64:game: Bad record number: the directory's chain of sectors comes back to track 18 "
      "sector 1\n"
      "lumvane: damaged.d64:Loop: Bad record number: loop's chain of sectors comes back to track 1 sector "
      "1\n");
}

}  // namespace lumvane
