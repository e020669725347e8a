/// Reads the text of a listing line's body back into its bytes, keywords crunched as the machine does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tables/char_tables.h"

namespace lumvane {

/// The text is read one item at a time: a character (letters in either case), a keyword, or a brace
/// mnemonic. Keywords are crunched into tokens (the longest keyword wins; "?" is PRINT) except inside
/// quotes, after REM, and after DATA up to the next colon. A mnemonic is the name the listing shows
/// ("{CLR}", "{RVS ON}", "{C=K}", "{^A}"), or one of the notations other tools write: the names in
/// lower case, "{CBM-K}" and "{SHIFT-A}", longer names such as "{YELLOW}", "{$93}" and "{147}", and a
/// repeat count, "{DOWN*3}" or "{3 DOWN}". Inside quotes a mnemonic stands for its code in the inside
/// table; outside quotes for the code the listing shows with that name there, or, for a graphics
/// character whose inside code is a keyword token outside quotes, for the other code of the same
/// character ({C=K} is $A1 in quotes and $E1 outside).
class LineCruncher {
 public:
  /// What the bytes read so far leave open for the next ones.
  struct State {
    enum Mode : unsigned char { kCrunch, kQuote, kRemark };
    Mode mode = kCrunch;
    bool inData = false;   ///< after DATA up to the next colon outside quotes: nothing is crunched
    bool inQuote = false;  ///< as the listing sees it: every quote byte toggles it, in a REM too

    /// The state after byte `stored`.
    void take(std::uint8_t stored);
  };

  /// One item: its code `count` times, from the first `width` characters of the text.
  struct Item {
    std::uint8_t code = 0;
    unsigned count = 1;
    std::size_t width = 0;
    std::string error;  ///< empty when the item was read

    bool ok() const { return error.empty(); }
  };

  /// A repeat count larger than this is a mistake rather than a program.
  static constexpr unsigned kLargestRepeat = 255;

  explicit LineCruncher(const CharTables& tables);

  /// The item at the start of `text` (not empty: the rest of the line), read in `state`, which is
  /// not changed.
  Item read(std::string_view text, const State& state) const;

  /// The whole body text into `body`; false with `error` at the first mistake.
  bool crunch(std::string_view text, std::string& body, std::string& error) const;

  /// The crunched form of one mnemonic name (between the braces) as the tables are looked up:
  /// upper case, blanks removed, the other tools' spellings made the listing's.
  static std::string lookupKey(std::string_view name);

 private:
  struct Keyword {
    std::string_view spelling;
    std::uint8_t token;
  };

  // The code that the mnemonic `name` (between the braces) stands for on its side of the quotes.
  bool resolveMnemonic(std::string_view name, bool inQuote, std::uint8_t& code, unsigned& count,
                       std::string& error) const;
  bool resolveName(const std::string& key, const std::string& shown, bool inQuote, std::uint8_t& code,
                   std::string& error) const;
  // The longest keyword at the start of `text`, letters in either case, or nullptr.
  const Keyword* keywordAt(std::string_view text) const;
  std::string_view spellingOf(std::uint8_t token) const;

  std::vector<Keyword> keywords_;
  // Mnemonics as lookupKey gives them, without braces, to their codes.
  std::map<std::string, std::uint8_t> outside_;
  std::map<std::string, std::uint8_t> inside_;
};

/// The one cruncher over the built-in tables.
const LineCruncher& lineCruncher();

}  // namespace lumvane
