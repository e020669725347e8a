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
  ConsoleListing(Console& console, const CharTables& tables) : console_(console), tables_(tables) {
    for (int code = 0; code < kCodeCount; ++code) {
      outsideColor_[code] = isKeyword(tables, static_cast<std::uint8_t>(code)) ? kPcRed : kPcBrightWhite;
    }
  }

  /// In the colour in force, followed by a line end.
  void showLoadAddress(std::string_view loadAddressLine) {
    console_.write(loadAddressLine);
    console_.endLine();
  }

  void showLineNumber(std::string_view lineNumberText) { show(kPcBlue, lineNumberText); }

  void showQuote() { show(kPcGreen, "\""); }

  /// A body byte other than 0 and 34: green inside quotes, red for a keyword, else colour 15.
  void showEntry(std::uint8_t code, Truth inQuote) {
    show(inQuote != 0 ? static_cast<std::uint8_t>(kPcGreen) : outsideColor_[code], textEntry(tables_, code, inQuote));
  }

  /// Follows every body byte, the end byte included. The console hears of colour 15 only when a
  /// piece is shown in it: inside a quote every byte would otherwise be set green and back.
  void resetColor() {}

  /// The line ends in colour 15, as every line begins.
  void endLine() {
    apply(kPcBrightWhite);
    console_.endLine();
  }

  /// Between lines: true when the key waiting is Esc; any other key is taken and dropped.
  bool escapePressed() { return console_.pollKey() == "\x1b"; }

 private:
  void apply(std::uint8_t color) {
    if (color == appliedColor_) return;
    console_.setColor(color);
    appliedColor_ = color;
  }
  void show(std::uint8_t color, std::string_view piece) {
    apply(color);
    console_.write(piece);
  }

  Console& console_;
  const CharTables& tables_;
  // The colour of each code outside quotes.
  std::array<std::uint8_t, kCodeCount> outsideColor_;
  // The walk starts in colour 15, the colour of the dialogue.
  std::uint8_t appliedColor_ = kPcBrightWhite;
};
