#include "decode/program_walker.h"


namespace {

constexpr char kQuote = '"';

}  // namespace

std::string loadAddressLineOf(unsigned loadAddress) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "LOAD address $";
  for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(loadAddress >> shift) & 0xF];
  return line;
}

LineNumberText::LineNumberText(unsigned lineNumber) {
  // Five digits at most, filled from the right, then moved to the start.
  char digits[5];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + lineNumber % 10);
    lineNumber /= 10;
  } while (lineNumber != 0 && first != digits);
  for (const char* digit = first; digit != digits + sizeof digits; ++digit) bytes_[size_++] = *digit;
  bytes_[size_++] = ' ';
}
void ProgramWalker::walkProgram() {
  for (Listing* listing : listings_) listing->writeHead();
  const std::string loadAddressLine = loadAddressLineOf(reader_.readWord());
  for (Listing* listing : listings_) listing->writeLoadAddress(loadAddressLine);
  // The question is asked after the end link too, as after every line record.
  bool more;
  do {
    more = walkLine();
  } while (!stop_.stopAfterLine() && more);
  for (Listing* listing : listings_) listing->writeFoot();
}

bool ProgramWalker::walkLine() {
  if (reader_.readWord() == 0) return false;
  const LineNumberText numberText(reader_.readWord());
  const ProgramFileReader::LineBody body = reader_.readLineBody();

  // Quotes alternate: each one opens or closes, and what lies between them is inside.
  runs_.clear();
  bool inQuote = false;
  std::string_view rest = body.bytes;
  while (!rest.empty()) {
    const std::size_t quote = rest.find(kQuote);
    const std::size_t stop = quote == std::string_view::npos ? rest.size() : quote;
    if (stop != 0) runs_.push_back(LineRun{inQuote ? LineRun::kInside : LineRun::kOutside, rest.substr(0, stop)});
    if (quote == std::string_view::npos) break;
    runs_.push_back(LineRun{inQuote ? LineRun::kClosingQuote : LineRun::kOpeningQuote, rest.substr(quote, 1)});
    inQuote = !inQuote;
    rest.remove_prefix(quote + 1);
  }

  const ProgramLine line{numberText, runs_.data(), runs_.size(), body.bytes.size(), body.ended};
  for (Listing* listing : listings_) listing->writeLine(line);
  // At the size limit the line stays unfinished: the read of its end byte fails.
  if (!body.ended) reader_.readByte();
  return true;
}
