/// The text of a program line as the screen and the text file both show it, piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decode/listing.h"
#include "platform/console.h"
#include "tables/char_tables.h"

/// Room that writeLineText needs for `line`: its text, and the width of one slot copied past it.
inline std::size_t lineTextRoom(const ProgramLine& line) {
  return LineNumberText::kRoom + line.byteCount * CharTables::kLongestTextEntry;
}

/// Writes the line number and then each body byte's text entry (a quote as itself) at `at`, and
/// returns the end. After each piece, `pieceEnds(end, pcColor)` hears where it ended and in which
/// colour the screen shows it: the number blue, keywords red, quotes and what they hold green.
template <typename PieceEnds>
char* writeLineText(const ProgramLine& line, char* at, PieceEnds&& pieceEnds) {
  const CharTables& tables = charTables();
  std::memcpy(at, line.numberText.data(), LineNumberText::kRoom);
  at += line.numberText.size();
  pieceEnds(at, kPcBlue);
  for (const LineRun& run : line) {
    switch (run.kind) {
      case LineRun::kOutside:
        for (const char byte : run.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          // A whole slot in one copy, the blanks past the entry overwritten by what follows: the
          // entries are short, and copying them byte by byte costs several times as much.
          std::memcpy(at, tables.textSlot(code, false), CharTables::kLongestTextEntry);
          at += tables.textEntry(code, false).size();
          pieceEnds(at, tables.isKeyword(code) ? kPcRed : kPcBrightWhite);
        }
        break;
      case LineRun::kInside:
        for (const char byte : run.bytes) {
          const auto code = static_cast<std::uint8_t>(byte);
          std::memcpy(at, tables.textSlot(code, true), CharTables::kLongestTextEntry);
          at += tables.textEntry(code, true).size();
          pieceEnds(at, kPcGreen);
        }
        break;
      case LineRun::kOpeningQuote:
      case LineRun::kClosingQuote:
        *at++ = '"';
        pieceEnds(at, kPcGreen);
        break;
    }
  }
  return at;
}
