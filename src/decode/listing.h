/// What the walk hands to each listing: the page's frame and each program line, quotes worked out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumvane {

/// A stretch of a line body whose bytes all stand the same way to the quotes. A quote is a run of
/// its own, so that a listing never has to look for one.
struct LineRun {
  enum Kind : unsigned char { kOutside, kOpeningQuote, kInside, kClosingQuote };
  Kind kind;
  std::string_view bytes;
};

/// A line number (0 to 65535) in decimal and one blank: at most six bytes, at the start of eight, so
/// that it can be copied whole.
class LineNumberText {
 public:
  static constexpr std::size_t kRoom = 8;

  explicit LineNumberText(unsigned lineNumber);

  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(bytes_, size_); }

 private:
  char bytes_[kRoom] = {};
  std::size_t size_ = 0;
};

/// One program line as the walk read it.
struct ProgramLine {
  LineNumberText numberText;
  /// The body without its end byte, split into runs in order; no run is empty.
  const LineRun* runs = nullptr;
  std::size_t runCount = 0;
  /// The bytes of the body, all runs together.
  std::size_t byteCount = 0;
  /// False when the size limit cut the body: no line end follows, and the walk fails next.
  bool ended = true;
  /// The line as the text file and the screen show it: the number text, then each body byte's text
  /// entry, a quote as itself.
  std::string_view text;
  /// Where in `text` the number text ends, then where each body byte's text ends: 1 + byteCount
  /// offsets when a listing asked for them (Listing::wantsTextEnds), otherwise none.
  const std::uint32_t* textEnds = nullptr;
  /// The link word the record holds, and the address of the byte after its end byte, which is where
  /// a link that the machine made points.
  std::uint16_t storedLink = 0;
  std::uint16_t nextAddress = 0;

  const LineRun* begin() const { return runs; }
  const LineRun* end() const { return runs + runCount; }
  /// True when the body leaves a quote open.
  bool endsInQuote() const {
    return runCount != 0 &&
           (runs[runCount - 1].kind == LineRun::kOpeningQuote || runs[runCount - 1].kind == LineRun::kInside);
  }
};

/// A listing of the program: the screen, the text file or the page.
class Listing {
 public:
  virtual ~Listing() = default;

  /// True when the listing takes each line's text ends, which the walk then keeps as it writes the
  /// text, where each is known anyway.
  virtual bool wantsTextEnds() const { return false; }
  virtual void writeHead() {}
  /// "LOAD address $" and four upper-case hexadecimal digits.
  virtual void writeLoadAddress(std::string_view loadAddressLine) = 0;
  virtual void writeLine(const ProgramLine& line) = 0;
  virtual void writeFoot() {}
};

}  // namespace lumvane
