/// What the walk hands to each listing: the page's frame and each program line, quotes worked out.
#pragma once

#include <cstddef>
#include <string_view>

/// A stretch of a line body whose bytes all stand the same way to the quotes. A quote is a run of
/// its own, so that a listing never has to look for one.
struct LineRun {
  enum Kind : unsigned char { kOutside, kOpeningQuote, kInside, kClosingQuote };
  Kind kind;
  std::string_view bytes;
};

/// One program line as the walk read it.
struct ProgramLine {
  /// The line number in decimal and one blank.
  std::string_view numberText;
  /// The body without its end byte, split into runs in order; no run is empty.
  const LineRun* runs = nullptr;
  std::size_t runCount = 0;
  /// False when the size limit cut the body: no line end follows, and the walk fails next.
  bool ended = true;

  const LineRun* begin() const { return runs; }
  const LineRun* end() const { return runs + runCount; }
  /// True when the body leaves a quote open.
  bool endsInQuote() const {
    return runCount != 0 && (runs[runCount - 1].kind == LineRun::kOpeningQuote || runs[runCount - 1].kind == LineRun::kInside);
  }
};

/// A listing of the program: the screen, the text file or the page.
class Listing {
 public:
  virtual ~Listing() = default;

  virtual void writeHead() {}
  /// "LOAD address $" and four upper-case hexadecimal digits.
  virtual void writeLoadAddress(std::string_view loadAddressLine) = 0;
  virtual void writeLine(const ProgramLine& line) = 0;
  virtual void writeFoot() {}
};
