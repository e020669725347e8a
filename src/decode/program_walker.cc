#include "decode/program_walker.h"

#include <cstdint>

namespace {

constexpr std::uint8_t kEndByte = 0;
constexpr std::uint8_t kQuoteByte = 34;

}  // namespace

std::string loadAddressLineOf(unsigned loadAddress) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "LOAD address $";
  for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(loadAddress >> shift) & 0xF];
  return line;
}

std::string lineNumberTextOf(unsigned lineNumber) {
  std::string text = std::to_string(lineNumber);
  text += ' ';
  return text;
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

  while (lineState_.moreBytes != 0) {
    const std::uint8_t code = reader_.readByte();
    html_.updateKeywordFont(code, lineState_);
    if (code == kEndByte) {
      lineState_.moreBytes = kFalse;
    } else if (code == kQuoteByte) {
      listing_.showQuote();
      text_.writeQuote();
      html_.writeQuote(lineState_);
      lineState_.inQuote = toggled(lineState_.inQuote);
    } else {
      listing_.showEntry(code, lineState_.inQuote);
      text_.writeEntry(code, lineState_.inQuote);
      html_.writeEntry(code, lineState_);
    }
    listing_.resetColor();
  }
  listing_.endLine();
  text_.endLine();
  html_.endLine(lineState_);
}
