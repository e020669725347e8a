/*
 * Works out the listing of a program file in one straight pass over its bytes, as console text
 * with a colour for each byte and as the text without the LOAD line. The names of the 256 byte
 * codes come from a table that is loaded once, at the first call, and any fault found in it aborts
 * the process. The walk ends at a zero link, at the read limit, or after the line that the caller
 * picks.
 */
#include "testing/plain_listing.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

// As in the rest of the walk check: the fuzzer is to be led by the program's branches, not by these.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("coverage"))), apply_to = function)
#endif

namespace lumvane {

namespace {

constexpr char kBlue = 1;
constexpr char kGreen = 2;
constexpr char kRed = 4;
constexpr char kWhite = 15;
// The reader reaches the first 32,767 bytes; the next read fails with "Bad record number".
constexpr std::size_t kReadable = 32767;

// What one byte code prints outside and inside quotes; `keyword` turns it red, outside quotes
// only.
struct Name {
  std::string outside;
  std::string inside;
  bool keyword = false;
};

std::array<Name, 256> loadNames() {
  const std::string path = std::string(LUMVANE_SOURCE_DIR) + "/testing/data/char_names.tsv";
  std::ifstream file(path);
  std::array<Name, 256> names;
  std::array<bool, 256> seen{};
  std::size_t rows = 0;
  for (std::string row; std::getline(file, row);) {
    if (row.empty() || row[0] == '#') continue;
    const std::size_t first = row.find('\t');
    const std::size_t second = row.find('\t', first + 1);
    const std::size_t third = row.find('\t', second + 1);
    const unsigned long code = std::strtoul(row.substr(0, first).c_str(), nullptr, 16);
    // The range test stands before seen[code], which keeps the index inside the array.
    if (third == std::string::npos || code > 255 || seen[code]) {
      std::fprintf(stderr, "%s: bad row \"%s\"\n", path.c_str(), row.c_str());
      std::abort();
    }
    seen[code] = true;
    ++rows;
    names[code] = Name{row.substr(first + 1, second - first - 1), row.substr(second + 1, third - second - 1),
                       row.substr(third + 1) == "keyword"};
  }
  // Repeated codes have already aborted, so 256 rows mean that no code is missing.
  if (rows != 256) {
    std::fprintf(stderr, "%s: %zu rows, not one for each of the 256 codes\n", path.c_str(), rows);
    std::abort();
  }
  return names;
}

}  // namespace

// `escapeAt` counts program lines from 0; a negative value never stops the walk.
PlainListing plainListing(const std::uint8_t* data, std::size_t size, int escapeAt) {
  static const std::array<Name, 256> names = loadNames();
  PlainListing listing;
  std::size_t position = 0;
  // Past the end of the file every byte reads as 0; false when the reader can reach no further.
  const auto next = [&](unsigned& value) {
    // `position` runs on past `size`, so a file cut short still ends. Bytes 01 08 05 give address
    // $0801, link 5 and line number 0, then an empty line, and the next link reads as 0.
    if (position >= kReadable) return false;
    value = position < size ? data[position] : 0;
    ++position;
    return true;
  };
  const auto show = [&](std::string_view piece, char colour) {
    listing.console.append(piece);
    listing.colours.append(piece.size(), colour);
  };
  const auto both = [&](std::string_view piece, char colour) {
    show(piece, colour);
    listing.text.append(piece);
  };

  unsigned low = 0;
  unsigned high = 0;
  // These two reads cannot fail, being far below the limit, so their results are ignored.
  next(low);
  next(high);
  char loadLine[24];
  std::snprintf(loadLine, sizeof loadLine, "LOAD address $%04X", low + 256 * high);
  show(loadLine, kWhite);
  show("\r\n", kWhite);
  for (int question = 0;; ++question) {
    if (!next(low) || !next(high)) {
      listing.limitReached = true;
      return listing;
    }
    // The link is tested for zero but not followed: the next line is taken from the bytes right
    // after this one.
    if (low + 256 * high == 0) return listing;
    if (!next(low) || !next(high)) {
      listing.limitReached = true;
      return listing;
    }
    both(std::to_string(low + 256 * high) + " ", kBlue);
    // Set anew for each line, so an unclosed quote does not reach into the next.
    bool inQuote = false;
    for (unsigned byte = 1; byte != 0;) {
      // A line cut by the limit keeps what it has shown and gets no CR LF.
      if (!next(byte)) {
        listing.limitReached = true;
        return listing;
      }
      if (byte == 0) break;
      if (byte == 0x22) {
        both("\"", kGreen);
        inQuote = !inQuote;
      } else if (inQuote) {
        both(names[byte].inside, kGreen);
      } else {
        both(names[byte].outside, names[byte].keyword ? kRed : kWhite);
      }
    }
    both("\r\n", kWhite);
    if (question == escapeAt) return listing;
  }
}

}  // namespace lumvane

#if defined(__clang__)
#pragma clang attribute pop
#endif
