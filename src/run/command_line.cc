#include "run/command_line.h"

#include <cstddef>
#include <utility>

#include "version.h"

namespace lumvane {

namespace {

using Action = ParsedCommandLine::Action;

// As views, which a string compares with in place: a comparison with a C string is a call that
// measures it first, once for every FILE of a long command line.
constexpr std::string_view kStandardInputOperand = "-";
constexpr std::string_view kEndOfOptions = "--";

enum class Argument { kNone, kRequired, kOptional };

// What an option does to the options, given its argument (null when it has none); empty, or what is
// wrong with the argument.
using Apply = std::string (*)(CommandLineOptions& options, const std::string* argument);

// One option: the table below is all that the reading and --help know of it, so that an option is
// added by adding a row and the field it sets.
struct OptionEntry {
  char shortName;  // '\0' for a long name only
  std::string_view longName;
  Argument argument;
  std::string_view argumentName;  // shown in --help
  // Shown in --help, "\n" starting each further line under the first; empty: not shown.
  std::string_view help;
  Apply apply;  // null for --help and --version, which end the reading
  Action action = Action::kList;
};

std::string setText(CommandLineOptions& options, const std::string*) {
  options.writeText = true;
  return {};
}

std::string setPage(CommandLineOptions& options, const std::string*) {
  options.writeHtml = true;
  return {};
}

std::string setGraphics(CommandLineOptions& options, const std::string* path) {
  options.writeHtml = true;
  options.htmlGraphics = true;
  options.imagePath = path != nullptr ? *path : std::string();
  return {};
}

std::string setOutputDir(CommandLineOptions& options, const std::string* dir) {
  // An empty folder name would put the files at the root.
  if (dir->empty()) return "invalid argument '' for '--output-dir': DIR names a folder";
  options.outputDir = *dir;
  return {};
}

std::string setQuiet(CommandLineOptions& options, const std::string*) {
  options.quiet = true;
  return {};
}

std::string setColor(CommandLineOptions& options, const std::string* when) {
  // Alone it is the request to colour, as with the GNU tools.
  if (when == nullptr || *when == "always") {
    options.color = ColorWhen::kAlways;
  } else if (*when == "auto") {
    options.color = ColorWhen::kAuto;
  } else if (*when == "never") {
    options.color = ColorWhen::kNever;
  } else {
    return "invalid argument '" + *when + "' for '--color': WHEN is 'auto', 'always' or 'never'";
  }
  return {};
}

std::string setExact(CommandLineOptions& options, const std::string*) {
  options.style.exact = true;
  return {};
}

std::string setCharset(CommandLineOptions& options, const std::string* charset) {
  if (*charset == "upper") {
    options.style.charset = Charset::kUpper;
  } else if (*charset == "lower") {
    options.style.charset = Charset::kLower;
  } else {
    return "invalid argument '" + *charset + "' for '--charset': CHARSET is 'upper' or 'lower'";
  }
  return {};
}

std::string setUnicode(CommandLineOptions& options, const std::string*) {
  options.style.unicode = true;
  return {};
}

constexpr OptionEntry kOptions[] = {
    {'t', "text", Argument::kNone, "", "also write the text listing NAME.txt", setText},
    {'p', "page", Argument::kNone, "", "also write the HTML page NAME.htm", setPage},
    {'g', "graphics", Argument::kOptional, "PATH",
     "the page with pictures, PATH in front of each\nbitmap name; implies --page", setGraphics},
    {'o', "output-dir", Argument::kRequired, "DIR",
     "write the listing files into DIR, not beside\neach program", setOutputDir},
    {'q', "quiet", Argument::kNone, "", "write nothing on standard output", setQuiet},
    {'\0', "color", Argument::kOptional, "WHEN",
     "colour the listing on standard output: WHEN is\n'auto' (the default), 'always' or 'never';\n"
     "--color alone is 'always'",
     setColor},
    // The British spelling, as grep takes it; not shown.
    {'\0', "colour", Argument::kOptional, "WHEN", "", setColor},
    {'\0', "exact", Argument::kNone, "",
     "list so that lumvane_tokenize makes the program\nagain: the LOAD line kept, {$hh} for every byte\n"
     "the ordinary text would not give back",
     setExact},
    {'\0', "charset", Argument::kRequired, "CHARSET",
     "list in the machine's 'upper' (the default) or\n'lower' case character set", setCharset},
    {'\0', "unicode", Argument::kNone, "",
     "standard output in UTF-8, graphics characters as\nthe Unicode characters that show them", setUnicode},
    {'h', "help", Argument::kNone, "", "show this help and exit", nullptr, Action::kHelp},
    {'V', "version", Argument::kNone, "", "show the version and exit", nullptr, Action::kVersion},
};

// The column at which the options' help starts.
constexpr std::size_t kHelpColumn = 28;

const OptionEntry* findShort(char name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.shortName != '\0' && entry.shortName == name) return &entry;
  }
  return nullptr;
}

bool sameEffect(const OptionEntry& a, const OptionEntry& b) {
  return a.apply == b.apply && a.action == b.action;
}

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  /// Once: what is read is handed over whole, rather than copied with every FILE in it.
  ParsedCommandLine read() && {
    readAll();
    return std::move(parsed_);
  }

 private:
  void readAll();
  // Each returns false when the reading ends here: at --help or --version, or at a mistake.
  bool readLong(const std::string& argument);
  bool readShorts(const std::string& argument);
  bool use(const OptionEntry& entry, const std::string* value);
  bool fail(std::string error) {
    parsed_.action = Action::kUsageError;
    parsed_.error = std::move(error);
    return false;
  }
  // The argument after the current one, taken as an option's argument; null at the end.
  const std::string* takeNext() { return next_ < arguments_.size() ? &arguments_[next_++] : nullptr; }

  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  ParsedCommandLine parsed_;
};

void Reader::readAll() {
  // Most arguments of a long command line are FILEs.
  parsed_.options.files.reserve(arguments_.size());
  bool optionsEnded = false;
  while (next_ < arguments_.size()) {
    const std::string& argument = arguments_[next_++];
    if (optionsEnded || argument == kStandardInputOperand || argument.empty() || argument[0] != '-') {
      parsed_.options.files.push_back(argument);
    } else if (argument == kEndOfOptions) {
      optionsEnded = true;
    } else if (argument[1] == '-' ? !readLong(argument) : !readShorts(argument)) {
      return;
    }
  }
  const CommandLineOptions& options = parsed_.options;
  if (options.files.empty()) {
    fail("missing file operand");
    return;
  }
  // Only the ordinary names and codes are read back.
  if (options.style.exact && (options.style.charset != Charset::kUpper || options.style.unicode)) {
    fail(std::string("'--exact' lists in the upper-case set without Unicode: not with '") +
         (options.style.unicode ? "--unicode" : "--charset=lower") + "'");
    return;
  }
  if (options.writeText || options.writeHtml) {
    for (const std::string& file : options.files) {
      if (file == kStandardInputOperand) {
        fail("standard input ('-') has no name for a listing file: -t, -p and -g need a FILE");
        return;
      }
    }
  }
}

bool Reader::readLong(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  // "--=x" names no option, though every name starts with its empty name.
  if (name.empty()) return fail("unrecognized option '" + argument + "'");
  const OptionEntry* found = nullptr;
  std::string possibilities;
  bool ambiguous = false;
  for (const OptionEntry& entry : kOptions) {
    if (entry.longName.compare(0, name.size(), name) != 0) continue;
    if (entry.longName.size() == name.size()) {
      // A whole name is that option, whatever else starts with it.
      found = &entry;
      ambiguous = false;
      break;
    }
    possibilities += " '--" + std::string(entry.longName) + "'";
    if (found != nullptr && !sameEffect(*found, entry)) ambiguous = true;
    if (found == nullptr) found = &entry;
  }
  if (found == nullptr) return fail("unrecognized option '" + argument + "'");
  if (ambiguous) return fail("option '--" + name + "' is ambiguous; possibilities:" + possibilities);

  const std::string fullName = "--" + std::string(found->longName);
  if (equals != std::string::npos) {
    if (found->argument == Argument::kNone)
      return fail("option '" + fullName + "' doesn't allow an argument");
    const std::string value = argument.substr(equals + 1);
    return use(*found, &value);
  }
  if (found->argument == Argument::kRequired) {
    const std::string* value = takeNext();
    if (value == nullptr) return fail("option '" + fullName + "' requires an argument");
    return use(*found, value);
  }
  return use(*found, nullptr);
}

bool Reader::readShorts(const std::string& argument) {
  for (std::size_t at = 1; at < argument.size(); ++at) {
    const OptionEntry* entry = findShort(argument[at]);
    if (entry == nullptr) return fail(std::string("invalid option -- '") + argument[at] + "'");
    if (entry->argument == Argument::kNone) {
      if (!use(*entry, nullptr)) return false;
      continue;
    }
    // The rest of the argument is the option's own; an optional one is only ever attached.
    const std::string rest = argument.substr(at + 1);
    if (!rest.empty()) return use(*entry, &rest);
    if (entry->argument == Argument::kOptional) return use(*entry, nullptr);
    const std::string* value = takeNext();
    if (value == nullptr) return fail(std::string("option requires an argument -- '") + argument[at] + "'");
    return use(*entry, value);
  }
  return true;
}

bool Reader::use(const OptionEntry& entry, const std::string* value) {
  if (entry.apply == nullptr) {
    parsed_.action = entry.action;
    return false;
  }
  std::string error = entry.apply(parsed_.options, value);
  return error.empty() || fail(std::move(error));
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  return Reader(arguments).read();
}

std::string helpText() {
  std::string text =
      "Usage: lumvane [OPTION]... FILE...\n"
      "  or:  lumvane\n"
      "List tokenised VIC-20 BASIC programs (.prg): each FILE on standard output, and\n"
      "as a text listing and an HTML page when asked. With no arguments, ask for a\n"
      "program and its listing files in a dialogue.\n"
      "\n";
  for (const OptionEntry& entry : kOptions) {
    if (entry.help.empty()) continue;
    std::string left = "  ";
    left += entry.shortName != '\0' ? std::string("-") + entry.shortName + ", " : std::string("    ");
    left += "--";
    left += entry.longName;
    if (entry.argument == Argument::kRequired) left += "=" + std::string(entry.argumentName);
    if (entry.argument == Argument::kOptional) left += "[=" + std::string(entry.argumentName) + "]";
    left.resize(kHelpColumn, ' ');
    std::string_view help = entry.help;
    // One line for each part of the help, the later ones under the first.
    for (std::size_t line = 0;; ++line) {
      const std::size_t end = help.find('\n');
      text += line == 0 ? left : std::string(kHelpColumn, ' ');
      text += help.substr(0, end);
      text += '\n';
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
  }
  text +=
      "\n"
      "NAME is FILE less a trailing '.prg' in any letter case. A FILE that does not\n"
      "exist is tried with '.prg' after it; '-' reads the program from standard input.\n"
      "Standard output has the LOAD address line and the listing's lines; with more\n"
      "than one FILE, each listing comes after a line '==> FILE <=='. With 'auto' the\n"
      "listing is coloured when standard output is a terminal and NO_COLOR is unset\n"
      "or empty.\n"
      "\n"
      "A FILE may hold programs: each program of a disk image (.d64, .d71, .d81) or\n"
      "a tape archive (.t64) is listed after a line '==> FILE:NAME <==' and into\n"
      "listing files named after it; FILE:NAME lists one. A PC64 file (.p00) is the\n"
      "program in it.\n"
      "\n"
      "Exit status: 0 when every FILE was listed, 1 when one could not be, 2 for a\n"
      "mistake in the options.\n";
  return text;
}

std::string versionText() { return "lumvane " + std::string(kVersionText) + "\n"; }

std::string usageErrorText(std::string_view error) {
  return "lumvane: " + std::string(error) + "\nTry 'lumvane --help'.\n";
}

}  // namespace lumvane
