/// The answers of the dialogue: which files to write and how.
#pragma once

#include <cstdint>
#include <string>

#include "truth.h"

struct RunOptions {
  std::string baseName;
  Truth writeText = kFalse;
  Truth writeHtml = kFalse;
  /// 1 or 0, not -1: it selects the graphics or the text tables directly.
  std::int16_t htmlGraphics = 0;
  std::string imagePath;
};

/// The version shown in the banner and in the HTML page's credit line.
inline constexpr const char* kVersionText = "1.45";
