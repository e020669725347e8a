/// The walker's per-line flags, which the HTML writer reads and partly sets.
#pragma once

#include "truth.h"

struct LineState {
  Truth inQuote = kFalse;
  Truth keywordFontOpen = kFalse;
  Truth moreBytes = kFalse;
};
