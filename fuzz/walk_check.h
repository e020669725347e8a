/// Walks any bytes as a program file with the console and both listings in memory, and checks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// What one walk produced, and the answers it was given.
struct WalkOutputs {
  std::string loadAddressLine;  ///< what the LOAD address line must read for these bytes
  std::string console;          ///< the console's text, each line end as CR LF
  std::string text;             ///< the text listing file
  std::string html;             ///< the HTML listing file
  bool graphics = false;
  bool limitReached = false;   ///< the walk ended with "Bad record number"
  int escapePoll = -1;         ///< the poll that saw Esc, counted from 0; -1 when none did
  std::string otherFailure;    ///< any other failure the walk ended with
};

/// The walk of `size` bytes at `data`. The graphics answer, the image path and the keys polled between
/// lines are derived from the bytes, so that every input has its own answers.
WalkOutputs walkBytes(const std::uint8_t* data, std::size_t size);

/// The first thing that does not hold of `outputs`, or empty: the console shows the load address line
/// and then exactly the text listing; every HTML listing line closes each FONT element it opens; the page
/// has its foot unless the size limit ended the walk first; the HTML and text listings have the same
/// lines, and without graphics each HTML line with its tags removed and its entities decoded is the text
/// line after one blank; Esc stops the walk after the line before it.
std::string checkWalkOutputs(const WalkOutputs& outputs);

/// checkWalkOutputs(walkBytes(data, size)).
std::string walkCheck(const std::uint8_t* data, std::size_t size);
