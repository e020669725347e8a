#include "decode/program_walker.h"

#include "tables/hex_digits.h"

namespace lumvane {

namespace {

constexpr char kQuote = '"';

}  // namespace

namespace {

// The line in place, without a string of its own: a batch walks many programs.
struct LoadAddressText {
  explicit LoadAddressText(unsigned loadAddress) {
    for (int digit = 0; digit < 4; ++digit)
      bytes[14 + digit] = upperHexDigit(loadAddress >> (12 - 4 * digit));
  }
  std::string_view view() const { return std::string_view(bytes, sizeof bytes - 1); }

  char bytes[19] = "LOAD address $0000";
};

}  // namespace

std::string loadAddressLineOf(unsigned loadAddress) {
  return std::string(LoadAddressText(loadAddress).view());
}

LineNumberText::LineNumberText(unsigned lineNumber) {
  // Every pair of digits, "00" to "99": a line number is written two digits at a time, from the right.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  lineNumber %= 100000;
  const std::size_t digits =
      1 + (lineNumber >= 10) + (lineNumber >= 100) + (lineNumber >= 1000) + (lineNumber >= 10000);
  char* digit = bytes_ + digits;
  *digit = ' ';
  while (lineNumber >= 10) {
    const char* const pair = kPairs + 2 * (lineNumber % 100);
    *--digit = pair[1];
    *--digit = pair[0];
    lineNumber /= 100;
  }
  if (digit != bytes_) *--digit = static_cast<char>('0' + lineNumber);
  size_ = digits + 1;
}

void ProgramWalker::walkProgram() {
  bool keepEnds = false;
  for (const Listing* listing : listings_) keepEnds = keepEnds || listing->wantsTextEnds();
  text_.keepEnds(keepEnds);
  for (Listing* listing : listings_) listing->writeHead();
  recordAddress_ = reader_.readWord();
  const LoadAddressText loadAddressLine(recordAddress_);
  for (Listing* listing : listings_) listing->writeLoadAddress(loadAddressLine.view());
  // The question is asked after the end link too, as after every line record.
  bool more;
  do {
    more = walkLine();
  } while (!stop_.stopAfterLine() && more);
  for (Listing* listing : listings_) listing->writeFoot();
}

bool ProgramWalker::walkLine() {
  const std::uint16_t link = reader_.readWord();
  if (link == 0) return false;
  const LineNumberText numberText(reader_.readWord());
  const ProgramFileReader::LineBody body = reader_.readLineBody();
  splitAtQuotes(body.bytes);
  // Where the next record starts: after the link, the line number, the body and its end byte.
  const auto nextAddress = static_cast<std::uint16_t>(recordAddress_ + 4 + body.bytes.size() + 1);
  recordAddress_ = nextAddress;
  const std::string_view text = text_.write(numberText, runs_.data(), runs_.size(), body.bytes.size());
  const ProgramLine line{numberText, runs_.data(), runs_.size(), body.bytes.size(), body.ended,
                         text,       text_.ends(), link,         nextAddress};
  for (Listing* listing : listings_) listing->writeLine(line);
  // At the size limit the line stays unfinished: the read of its end byte fails.
  if (!body.ended) reader_.readByte();
  return true;
}

void ProgramWalker::splitAtQuotes(std::string_view body) {
  // Quotes alternate: each one opens or closes, and what lies between them is inside.
  runs_.clear();
  bool inQuote = false;
  std::string_view rest = body;
  while (!rest.empty()) {
    const std::size_t quote = rest.find(kQuote);
    const std::size_t stop = quote == std::string_view::npos ? rest.size() : quote;
    if (stop != 0)
      runs_.push_back(LineRun{inQuote ? LineRun::kInside : LineRun::kOutside, rest.substr(0, stop)});
    if (quote == std::string_view::npos) break;
    runs_.push_back(
        LineRun{inQuote ? LineRun::kClosingQuote : LineRun::kOpeningQuote, rest.substr(quote, 1)});
    inQuote = !inQuote;
    rest.remove_prefix(quote + 1);
  }
}

}  // namespace lumvane
