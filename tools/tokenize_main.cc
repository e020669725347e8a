// lumvane_tokenize [--load ADDR] IN OUT: BASIC source text, or a listing, to a VIC-20 program file.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/host_files.h"
#include "tools/basic_tokenizer.h"
#include "version.h"

namespace lumvane {

namespace {

// Reads the whole source into memory, has tokenizeBasic turn it into program bytes, and writes
// those bytes out. Command line mistakes return through usageError with status 2, before any file
// is opened. Messages go to standard error, so they don't mix with a program sent to standard
// output.
constexpr int kExitTokenized = 0;
constexpr int kExitSourceError = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kHelp =
    "Usage: lumvane_tokenize [OPTION]... IN OUT\n"
    "Turn VIC-20 BASIC source text, or a listing that lumvane wrote, into a program file.\n"
    "IN or OUT may be - for standard input or standard output.\n"
    "\n"
    "      --load=ADDR  load address when IN has no \"LOAD address $hhhh\" line\n"
    "                   ($1001 unless given; write $1201, 0x1201 or 4609)\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "Exit status: 0 when the program was written, 1 for a mistake in IN or a file that\n"
    "could not be read or written, 2 for a usage error.\n";

int usageError(const std::string& message) {
  std::cerr << "lumvane_tokenize: " << message << "\nTry 'lumvane_tokenize --help'.\n";
  return kExitUsage;
}

}  // namespace

}  // namespace lumvane

using namespace lumvane;

int main(int argc, char** argv) {
  // Comes before any use of the standard streams, because either may carry the source or the
  // program bytes.
  useBinaryStandardStreams();
  unsigned loadAddress = kVicBasicStart;
  std::string names[2];
  int nameCount = 0;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (argument == "--help" || argument == "-h")) {
      std::cout << kHelp;
      // The flush makes a failed write show up here, so help that could not be printed ends with
      // status 1.
      return std::cout.flush() ? kExitTokenized : kExitSourceError;
    } else if (!optionsEnd && (argument == "--version" || argument == "-V")) {
      std::cout << "lumvane_tokenize " << kVersionText << "\n";
      return std::cout.flush() ? kExitTokenized : kExitSourceError;
    } else if (!optionsEnd && (argument == "--load" || argument.rfind("--load=", 0) == 0)) {
      std::string value;
      if (argument == "--load") {
        if (i + 1 >= argc) return usageError("option '--load' needs an address");
        // The separate form takes the next argument whatever it looks like: "--load -h" tries "-h"
        // as an address and shows no help.
        value = argv[++i];
      } else {
        // 7 is the length of "--load=", so "--load=$1201" leaves "$1201". With nothing after the
        // equals sign the value is empty and still goes to parseLoadAddress.
        value = argument.substr(7);
      }
      if (!parseLoadAddress(value, loadAddress)) return usageError("'" + value + "' is no load address");
    } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
      return usageError("unknown option '" + argument + "'");
    } else if (nameCount < 2) {
      // The test above keeps the index within the two elements of names. A lone "-" arrives here
      // too, since the option test wants more than one character.
      names[nameCount++] = argument;
    } else {
      return usageError("one source and one program file, not more");
    }
  }
  if (nameCount != 2) return usageError("give the source and the program file");
  const std::string& sourceName = names[0];
  const std::string& programName = names[1];
  const std::string shownSource = sourceName == "-" ? "(standard input)" : sourceName;

  std::ostringstream source;
  if (sourceName == "-") {
    source << std::cin.rdbuf();
  } else {
    std::ifstream in(sourceName, std::ios::binary);
    if (!in) {
      std::cerr << "lumvane_tokenize: cannot read " << sourceName << "\n";
      return kExitSourceError;
    }
    // An empty file inserts no characters, which sets the fail state of source but not its text:
    // str() then gives an empty string, and that is what gets tokenized.
    source << in.rdbuf();
  }

  const TokenizedProgram program = tokenizeBasic(source.str(), loadAddress);
  // Printed before the result is checked, so warnings appear even when the source also has an
  // error. Warnings alone leave the exit status at 0.
  for (const SourceWarning& warning : program.warnings)
    std::cerr << shownSource << ":" << warning.line << ": warning: " << warning.text << "\n";
  if (!program.ok()) {
    std::cerr << shownSource << ":" << program.errorLine << ": " << program.error << "\n";
    return kExitSourceError;
  }

  // Written only once the whole source is good, so a mistake never leaves half a program behind.
  if (programName == "-") {
    std::cout.write(program.bytes.data(), static_cast<std::streamsize>(program.bytes.size()));
    // Buffered bytes may fail only when they are pushed out, so the flush has to come before the
    // stream is tested.
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "lumvane_tokenize: cannot write standard output\n";
      return kExitSourceError;
    }
    return kExitTokenized;
  }
  // Opening empties an existing file. The source has been read completely by now and its stream
  // closed, so IN and OUT may name the same file.
  std::ofstream out(programName, std::ios::binary | std::ios::trunc);
  out.write(program.bytes.data(), static_cast<std::streamsize>(program.bytes.size()));
  out.close();
  // One test covers opening, writing and closing, because a failure in an earlier step stays set
  // in the stream. Closing first matters, as it writes out what is still buffered.
  if (!out) {
    std::cerr << "lumvane_tokenize: cannot write " << programName << "\n";
    return kExitSourceError;
  }
  return kExitTokenized;
}
