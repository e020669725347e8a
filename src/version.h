/// The program's version, shown in the banner and in the page's credit line.
#pragma once

#include <string_view>

inline constexpr std::string_view kVersionText = "1.45";
