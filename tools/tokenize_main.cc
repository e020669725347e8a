// lumvane_tokenize in.bas out.prg: BASIC source text to a VIC-20 program file.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/basic_tokenizer.h"

namespace lumvane {

namespace {

constexpr int kExitTokenized = 0;
constexpr int kExitSourceError = 1;
constexpr int kExitUsage = 2;

}  // namespace

}  // namespace lumvane

using namespace lumvane;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lumvane_tokenize in.bas out.prg\n";
    return kExitUsage;
  }
  const std::string sourceName = argv[1];
  const std::string programName = argv[2];

  std::ifstream in(sourceName, std::ios::binary);
  if (!in) {
    std::cerr << "lumvane_tokenize: cannot read " << sourceName << "\n";
    return kExitSourceError;
  }
  std::ostringstream source;
  source << in.rdbuf();

  const TokenizedProgram program = tokenizeBasic(source.str());
  if (!program.ok()) {
    std::cerr << sourceName << ":" << program.errorLine << ": " << program.error << "\n";
    return kExitSourceError;
  }

  // Written only once the whole source is good, so a mistake never leaves half a program behind.
  std::ofstream out(programName, std::ios::binary | std::ios::trunc);
  out.write(program.bytes.data(), static_cast<std::streamsize>(program.bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "lumvane_tokenize: cannot write " << programName << "\n";
    return kExitSourceError;
  }
  return kExitTokenized;
}
