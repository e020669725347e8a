/// Makes tokenised programs from a seed, shaped like real listings, for the counting tests and the bench.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumvane {

/// The largest program file the walk can read to its end link.
constexpr std::size_t kMaxProgramSize = 32767;

/// The load address of a program saved from an unexpanded machine.
constexpr unsigned kBasicStart = 0x1001;

/// A program file of exactly `size` bytes (at least 8, at most kMaxProgramSize): the load address,
/// lines numbered 10, 20, ... whose links point at the next line, and the end link as the last two
/// bytes. The bodies mix keyword tokens, numbers, variable names, punctuation and quoted strings that
/// hold colour and cursor codes and graphics characters. The same seed and size give the same bytes.
std::string generateProgram(std::uint32_t seed, std::size_t size);

}  // namespace lumvane
