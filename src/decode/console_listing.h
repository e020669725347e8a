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
    console_.setColor(kPcBlue);
    console_.write(lineNumberText);
    console_.setColor(kPcBrightWhite);
  }

  void showQuote() {
    console_.setColor(kPcGreen);
    console_.write("\"");
  }

  /// A body byte other than 0 and 34.
  void showEntry(std::uint8_t code, Truth inQuote) {
    if (inQuote != 0) {
      console_.setColor(kPcGreen);
    } else if (isKeyword(tables_, code)) {
      console_.setColor(kPcRed);
    }
    console_.write(textEntry(tables_, code, inQuote));
  }

  /// Follows every body byte, the end byte included.
  void resetColor() { console_.setColor(kPcBrightWhite); }

  void endLine() { console_.endLine(); }

  /// Between lines: true when the key waiting is Esc; any other key is taken and dropped.
  bool escapePressed() { return console_.pollKey() == "\x1b"; }

 private:
  Console& console_;
  const CharTables& tables_;
};
