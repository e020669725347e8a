/// Shows the listing on the console in colour: line numbers blue, keywords red, quotes green.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "tables/char_tables.h"
#include "truth.h"

class ConsoleListing {
 public:
  ConsoleListing(Console& console, const CharTables& tables);

  /// In the colour in force, followed by a line end.
  void showLoadAddress(std::string_view loadAddressLine) {
    console_.write(loadAddressLine);
    console_.endLine();
  }

  void showLineNumber(std::string_view lineNumberText) { show(kPcBlue, lineNumberText); }

  /// A line body without its end byte, one piece per byte: a quote and everything inside quotes
  /// green, keyword tokens red, the rest colour 15. Returns whether the body ends inside quotes.
  bool showBody(std::string_view body);

  /// The line ends in colour 15, as every line begins.
  void endLine() {
    apply(kPcBrightWhite);
    console_.endLine();
  }

  /// Between lines: true when the key waiting is Esc; any other key is taken and dropped.
  bool escapePressed() {
    const Key key = console_.pollKey();
    return key.size() == 1 && key[0] == kEscKey;
  }

 private:
  static constexpr char kEscKey = 0x1b;

  // What a byte shows, and in which colour; sixteen bytes, so that a piece is found with a shift.
  using Piece = ColoredPiece;
  static_assert(sizeof(Piece) == 16);

  // The console hears of a colour only when a piece is shown in another one: inside a quote every
  // byte is green and then colour 15 again, which need not reach the screen.
  void apply(int color) {
    if (color == appliedColor_) return;
    console_.setColor(color);
    appliedColor_ = color;
  }
  static Piece pieceOf(std::string_view text, int color);
  void show(int color, std::string_view piece) {
    apply(color);
    console_.write(piece);
  }

  Console& console_;
  // Each code outside quotes (the first 256) and inside them.
  std::array<Piece, 2 * kCodeCount> pieces_;
  // The walk starts in colour 15, the colour of the dialogue.
  int appliedColor_ = kPcBrightWhite;
};
