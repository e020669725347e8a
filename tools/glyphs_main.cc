// lumvane_glyphs DIR: writes the bitmap of every picture that a graphics page names into DIR.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/host_files.h"
#include "run_error.h"
#include "tables/bitmap_file_name.h"
#include "tools/bmp_writer.h"
#include "tools/glyph_set.h"

namespace lumvane {

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char* kTool = "lumvane_glyphs: ";

}  // namespace

}  // namespace lumvane

using namespace lumvane;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lumvane_glyphs DIR\n";
    return kExitUsage;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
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

  std::string current;
  const std::unique_ptr<FileSystem> files = hostFileSystem();
  try {
    const GlyphSet& glyphs = GlyphSet::builtIn();
    for (const int name : bitmapNames()) {
      current = (folder / bitmapFileName(name)).string();
      const std::unique_ptr<ListingFile> file = files->createListing(current);
      file->writeBytes(bmpFile(glyphs.forBitmap(name)));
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
