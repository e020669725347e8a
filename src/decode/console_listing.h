/// Shows the listing on the console in colour: line numbers blue, keywords red, quotes green.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "tables/char_tables.h"
#include "truth.h"

class ConsoleListing {
 public:
  ConsoleListing(Console& console, const CharTables& tables) : console_(console), tables_(tables) {}

  /// In the colour in force, followed by a line end.
  void showLoadAddress(std::string_view loadAddressLine) {
    console_.write(loadAddressLine);
    console_.endLine();
  }

  void showLineNumber(std::string_view lineNumberText) {
    setColor(kPcBlue);
    write(lineNumberText);
    setColor(kPcBrightWhite);
  }

  void showQuote() {
    setColor(kPcGreen);
    write("\"");
  }

  /// A body byte other than 0 and 34.
  void showEntry(std::uint8_t code, Truth inQuote) {
    if (inQuote != 0) {
      setColor(kPcGreen);
    } else if (isKeyword(tables_, code)) {
      setColor(kPcRed);
    }
    write(textEntry(tables_, code, inQuote));
  }

  /// Follows every body byte, the end byte included.
  void resetColor() { setColor(kPcBrightWhite); }

  /// The line ends in colour 15, as every line begins.
  void endLine() {
    applyColor();
    console_.endLine();
  }

  /// Between lines: true when the key waiting is Esc; any other key is taken and dropped.
  bool escapePressed() { return console_.pollKey() == "\x1b"; }

 private:
  // Colours go to the console only when a piece is written in another colour than the last one:
  // inside a quote every byte is set green and back to 15, which the console need not hear of.
  void setColor(int color) { wantedColor_ = color; }
  void applyColor() {
    if (wantedColor_ == appliedColor_) return;
    console_.setColor(wantedColor_);
    appliedColor_ = wantedColor_;
  }
  void write(std::string_view piece) {
    applyColor();
    console_.write(piece);
  }

  Console& console_;
  const CharTables& tables_;
  // The walk starts in colour 15, the colour of the dialogue.
  int wantedColor_ = kPcBrightWhite;
  int appliedColor_ = kPcBrightWhite;
};
