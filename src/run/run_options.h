/// The answers of the dialogue: which files to write and how.
#pragma once

#include <string>

#include "output/listing_style.h"

namespace lumvane {

struct RunOptions {
  std::string baseName;
  bool writeText = false;
  bool writeHtml = false;
  bool htmlGraphics = false;
  std::string imagePath;
  /// How the text listing is written; the dialogue always writes it the ordinary way.
  ListingStyle textStyle;
};

}  // namespace lumvane
