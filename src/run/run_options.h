/// The answers of the dialogue: which files to write and how.
#pragma once

#include <string>

namespace lumvane {

struct RunOptions {
  std::string baseName;
  bool writeText = false;
  bool writeHtml = false;
  bool htmlGraphics = false;
  std::string imagePath;
};

}  // namespace lumvane
