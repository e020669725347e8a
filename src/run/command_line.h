/// The options and FILE operands of a run from the command line, and the rules that read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/listing_style.h"

namespace lumvane {

/// When the listing on standard output is coloured.
enum class ColorWhen { kAuto, kAlways, kNever };

/// What the options chose; one field for each option's effect. The listing files take the same
/// choices as the dialogue's answers, in the same fields of the same meaning.
struct CommandLineOptions {
  bool writeText = false;
  bool writeHtml = false;
  bool htmlGraphics = false;
  std::string imagePath;
  /// Empty: each program's listing files go beside it.
  std::string outputDir;
  bool quiet = false;
  ColorWhen color = ColorWhen::kAuto;
  /// How standard output and the text listing are written; Unicode goes to standard output only.
  ListingStyle style;
  /// The FILE operands in order, "-" for standard input.
  std::vector<std::string> files;
};

/// The command line read: what to do, with the options for a listing or the line for a usage error.
struct ParsedCommandLine {
  enum class Action { kList, kHelp, kVersion, kUsageError };
  Action action = Action::kList;
  CommandLineOptions options;
  /// For kUsageError: what is wrong, one line without the program's name or a line end.
  std::string error;
};

/// Reads the arguments after the program's name as GNU tools do: short options may be bundled
/// (-tq) and take an argument attached or as the next argument (-oDIR, -o DIR); a long option may be
/// shortened to any unambiguous start and takes its argument after "=" or, when it needs one, as the
/// next argument; options and operands may come in any order; "--" ends the options; "-" is an
/// operand. --help and --version end the reading where they stand.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The text of --help, every option from the one table that the reading goes by.
std::string helpText();
/// The text of --version.
std::string versionText();
/// The two lines of a usage error on standard error: "lumvane: " and `error`, then how to get help.
std::string usageErrorText(std::string_view error);

}  // namespace lumvane
