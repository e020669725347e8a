// lumvane_glyphs DIR: writes the bitmap of every picture that a graphics page names into DIR.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "host/host_files.h"
#include "run_error.h"
#include "tables/bitmap_file_name.h"
#include "tools/bmp_writer.h"
#include "tools/glyph_set.h"
#include "version.h"

namespace lumvane {

namespace {

// Turns the command line into one folder name, checks that the name leads to an existing folder,
// then writes one BMP file there for each entry of bitmapNames(). Each check that fails returns
// its exit status at once, so no file is created before the folder has passed. The folder itself
// is not created here. When a write fails the loop ends, and the files already written stay where
// they are.
constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char* kTool = "lumvane_glyphs: ";
constexpr const char* kUsage = "usage: lumvane_glyphs DIR\n";

void printHelp() {
  std::cout << "Usage: lumvane_glyphs DIR\n"
               "Write the bitmaps that lumvane's graphics pages show into the folder DIR: one\n"
               "8 by 8 picture for each control and graphics character, named hh.bmp.\n"
               "Files of those names in DIR are replaced; nothing else there is touched.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "  -V, --version  show the version and exit\n"
               "\n"
               "Exit status: 0 when every bitmap was written, 1 when DIR is not a folder or a\n"
               "bitmap could not be written, 2 for a wrong call.\n";
}

void printVersion() {
  std::cout << "lumvane_glyphs (lumvane) " << kVersionText
            << "\n"
               "Copyright (c) 2026 the lumvane authors.\n"
               "MIT licence: free to use, change and pass on, without warranty.\n";
}

}  // namespace

}  // namespace lumvane

using namespace lumvane;

int main(int argc, char** argv) {
  // Anything that begins with a dash is an option, unless "--" has ended them.
  std::vector<std::string> folders;
  bool options = true;
  // Arguments are handled strictly from left to right, so --help or --version ends the run before
  // anything after it is looked at, while an unknown option in front of it is reported first.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      printHelp();
      return kExitWritten;
    } else if (options && (argument == "--version" || argument == "-V")) {
      printVersion();
      return kExitWritten;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not get here, because its size is 1; it counts as a folder name.
      std::cerr << kTool << "unknown option " << argument << "\n" << kUsage;
      return kExitUsage;
    } else {
      folders.push_back(argument);
    }
  }
  if (folders.size() != 1) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  const std::filesystem::path folder = folders.front();
  std::error_code error;
  // With the error_code argument a failure is returned instead of thrown. A missing path may set
  // error as well as the type not_found, so not_found has to be tested before error to give the
  // plainer message. Links are followed, so a link to a folder passes.
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    std::cerr << kTool << "no such folder: " << folder.string() << "\n";
    return kExitFailed;
  }
  if (error) {
    std::cerr << kTool << "cannot reach " << folder.string() << ": " << error.message() << "\n";
    return kExitFailed;
  }
  if (!std::filesystem::is_directory(status)) {
    std::cerr << kTool << "not a folder: " << folder.string() << "\n";
    return kExitFailed;
  }

  // Declared outside the try block so that the RunError handler can name the file that was being
  // written.
  std::string current;
  const std::unique_ptr<FileSystem> files = hostFileSystem();
  try {
    const GlyphSet& glyphs = GlyphSet::builtIn();
    for (const int name : bitmapNames()) {
      current = (folder / bitmapFileName(name)).string();
      const std::unique_ptr<ListingFile> file = files->createListing(current);
      file->writeBytes(bmpFile(glyphs.forBitmap(name)));
      // Closed explicitly inside the try block, so a RunError raised while closing is reported
      // with the name of this file.
      file->close();
    }
  } catch (const RunError& failure) {
    std::cerr << kTool << "cannot write " << current << ": " << failure.what() << "\n";
    return kExitFailed;
  } catch (const std::exception& failure) {
    std::cerr << kTool << failure.what() << "\n";
    return kExitFailed;
  }
  return kExitWritten;
}
