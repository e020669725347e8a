/// Turns VIC-20 BASIC source text into the bytes of a program file, tokenised as the machine does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tables/char_tables.h"

namespace lumvane {

/// Where BASIC starts on an unexpanded VIC-20, and so the load address of the files it saves.
constexpr unsigned kVicBasicStart = 0x1001;

/// A program file, or why the source could not be made into one.
struct TokenizedProgram {
  std::string bytes;          ///< the load address, the linked line records and the end link
  std::string error;          ///< empty when the source was tokenised
  std::size_t errorLine = 0;  ///< the source line (from 1) that `error` is about

  bool ok() const { return error.empty(); }
};

/// The source is one BASIC line per text line: a line number, then the line as it is typed on the
/// machine. Keywords are crunched into tokens (the longest keyword wins; "?" is PRINT) except inside
/// quotes, after REM, and after DATA up to the next colon. Letters may be typed in either case.
/// A character that the keyboard types with Shift or Commodore, or a control code, is written as its
/// brace mnemonic as the listing shows it: "{CLR}", "{RVS ON}", "{C=K}", "{^A}", "{POUND}", "{PI}".
/// Inside quotes a mnemonic stands for its code in the inside-quotes table; outside quotes for the
/// code the listing shows with that name there, or, for a graphics character whose inside code is a
/// keyword token outside quotes, for the other code of the same character ({C=K} is $A1 in quotes and
/// $E1 outside). "{$hh}" gives any byte but 0.
class BasicTokenizer {
 public:
  explicit BasicTokenizer(const CharTables& tables);

  TokenizedProgram tokenize(std::string_view source, unsigned loadAddress = kVicBasicStart) const;

 private:
  struct Keyword {
    std::string spelling;
    std::uint8_t token;
  };

  // Crunches the text after the line number into the line's body bytes.
  bool tokenizeLine(std::string_view text, std::string& body, std::string& error) const;
  // The code that the mnemonic `name` (between the braces) stands for on its side of the quotes.
  bool resolveMnemonic(std::string_view name, bool inQuote, std::uint8_t& code, std::string& error) const;
  // The longest keyword at the start of `text` (upper case), or nullptr.
  const Keyword* keywordAt(std::string_view text) const;
  std::string_view spellingOf(std::uint8_t token) const;

  std::vector<Keyword> keywords_;
  // Mnemonics upper-cased, blanks removed, without braces, to their codes.
  std::map<std::string, std::uint8_t> outside_;
  std::map<std::string, std::uint8_t> inside_;
};

/// Tokenises with the built-in tables.
TokenizedProgram tokenizeBasic(std::string_view source, unsigned loadAddress = kVicBasicStart);

}  // namespace lumvane
