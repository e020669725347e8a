#include "decode/program_walker.h"

#include <cstdint>

std::string loadAddressLineOf(unsigned loadAddress) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "LOAD address $";
  for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(loadAddress >> shift) & 0xF];
  return line;
}

std::string lineNumberTextOf(unsigned lineNumber) {
  // Five digits at most, then the blank; filled from the right.
  char digits[6];
  char* first = digits + sizeof digits;
  *--first = ' ';
  do {
    *--first = static_cast<char>('0' + lineNumber % 10);
    lineNumber /= 10;
  } while (lineNumber != 0 && first != digits);
  return std::string(first, static_cast<std::size_t>(digits + sizeof digits - first));
}

void ProgramWalker::walkProgram() {
  html_.writeHead(baseName_);
  const std::string loadAddressLine = loadAddressLineOf(reader_.readWord());
  listing_.showLoadAddress(loadAddressLine);
  html_.writeLoadAddress(loadAddressLine);
  do {
    walkLine();
    if (listing_.escapePressed()) listingDone_ = kTrue;
  } while (listingDone_ == 0);
  html_.writeFoot();
}

void ProgramWalker::walkLine() {
  const std::uint16_t link = reader_.readWord();
  lineState_.inQuote = kFalse;
  lineState_.keywordFontOpen = kFalse;
  if (link == 0) {
    listingDone_ = kTrue;
    return;
  }
  lineState_.moreBytes = kTrue;
  const std::string lineNumberText = lineNumberTextOf(reader_.readWord());
  listing_.showLineNumber(lineNumberText);
  text_.writeLineNumber(lineNumberText);
  html_.writeLineNumber(lineNumberText);

  // Each output takes the whole body in turn, so each one gets the bytes and colours of a walk
  // byte by byte while the bytes of a line are handled in tight loops.
  const ProgramFileReader::LineBody body = reader_.readLineBody();
  const bool endsInQuote = listing_.showBody(body.bytes);
  text_.writeBody(body.bytes);
  html_.writeBody(body.bytes, lineState_);
  lineState_.inQuote = endsInQuote ? kTrue : kFalse;
  // At the size limit the line stays unfinished: the read of its end byte fails.
  if (!body.ended) reader_.readByte();
  lineState_.moreBytes = kFalse;
  listing_.endLine();
  text_.endLine();
  html_.endLine(lineState_);
}
