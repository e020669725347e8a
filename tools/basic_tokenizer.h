/// Turns VIC-20 BASIC source text into the bytes of a program file, tokenised as the machine does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/line_cruncher.h"

namespace lumvane {

/// Where BASIC starts on an unexpanded VIC-20, and so the load address of the files it saves.
constexpr unsigned kVicBasicStart = 0x1001;

/// Something in the source that was taken as it is but that the machine would not have made.
struct SourceWarning {
  std::size_t line = 0;  ///< the source line (from 1)
  std::string text;
};

/// A program file, or why the source could not be made into one.
struct TokenizedProgram {
  std::string bytes;          ///< the load address, the linked line records and the end link
  std::string error;          ///< empty when the source was tokenised
  std::size_t errorLine = 0;  ///< the source line (from 1) that `error` is about
  std::vector<SourceWarning> warnings;

  bool ok() const { return error.empty(); }
};

/// The source is one BASIC line per text line: a line number, one blank, then the line's text as a
/// listing shows it, every blank kept (LineCruncher reads it). Lines are kept in the order given, so
/// a listing of a program whose numbers fall or repeat is rebuilt as it was; such a number gives a
/// warning. A first line "LOAD address $hhhh", as listings begin, gives the load address.
class BasicTokenizer {
 public:
  explicit BasicTokenizer(const LineCruncher& cruncher) : cruncher_(cruncher) {}

  /// `loadAddress` is used when the source has no LOAD address line.
  TokenizedProgram tokenize(std::string_view source, unsigned loadAddress = kVicBasicStart) const;

 private:
  const LineCruncher& cruncher_;
};

/// Tokenises with the built-in tables.
TokenizedProgram tokenizeBasic(std::string_view source, unsigned loadAddress = kVicBasicStart);

/// A load address as a user writes it: "$1201", "0x1201" or "4609"; false when it is none.
bool parseLoadAddress(std::string_view text, unsigned& address);

}  // namespace lumvane
