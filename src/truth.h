/// The program's truth values: -1 for true, 0 for false, tested as not zero.
#pragma once

#include <cstdint>

using Truth = std::int16_t;

constexpr Truth kTrue = -1;
constexpr Truth kFalse = 0;

/// Exchanges -1 and 0.
constexpr Truth toggled(Truth value) { return value != 0 ? kFalse : kTrue; }
