#include "run/run_driver.h"

#include <new>
#include <vector>

#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "output/console_listing.h"
#include "run/dialogue.h"
#include "run/program_run.h"
#include "run/run_options.h"
#include "run_error.h"
#include "tables/hex_digits.h"
#include "version.h"

namespace lumvane {

namespace {

constexpr std::string_view kModuleName = "LUMVANE ";  // filled with blanks to eight characters
// Long enough to see the report before keys typed in a panic are thrown away.
constexpr int kReportPauseMs = 300;
constexpr char kEscKey = 0x1b;

// Gives the console back however the run ends.
class ConsoleLease {
 public:
  explicit ConsoleLease(Console& console) : console_(console) {}
  ~ConsoleLease() noexcept { console_.restore(); }
  ConsoleLease(const ConsoleLease&) = delete;
  ConsoleLease& operator=(const ConsoleLease&) = delete;

 private:
  Console& console_;
};

class Session : public StopQuestion {
 public:
  Session(Console& console, FileSystem& files, const ErrorOutput& errors, const StopSignal* stop)
      : console_(console), files_(files), errors_(errors), stop_(stop), programRun_(files, options_) {}

  /// The whole run; the exit status.
  int run();

  /// Between lines: Esc ends the listing, and so does a signal that asks the run to end; any other
  /// key waiting is taken and dropped.
  bool stopAfterLine() override {
    if (signalPending()) return true;
    // Once the keys have ended, as they soon do when they come from a script, none is asked for;
    // nor while none can be waiting.
    if (keysEnded_ || !console_.keyMayWait()) return false;
    const Key key = console_.pollKey();
    if (key.empty()) keysEnded_ = console_.keysEnded();
    return key.size() == 1 && key[0] == kEscKey;
  }

 private:
  bool signalPending() const { return stop_ != nullptr && stop_->pending(); }
  void runDialogueAndListing();
  void askQuestions();
  /// The program file under the first of its names that a file has (see programFileNames).
  std::string readProgram();
  /// The fatal error report, from its first line end to the wait; `text` is the report line, or
  /// "*Break*" shown right after the typed text.
  int reportFatalError(const std::string& text, bool onItsOwnLine);

  /// The report line on standard error too, when it is not the screen or the screen failed.
  void echoReport(const std::string& line, bool screenFailed) noexcept;

  Console& console_;
  FileSystem& files_;
  const ErrorOutput& errors_;
  const StopSignal* stop_;
  bool keysEnded_ = false;
  RunOptions options_;
  std::vector<std::string> programNames_;
  // The program's bytes, which the program run lists.
  std::string program_;
  ProgramRun programRun_;
};

int Session::run() {
  const ConsoleLease lease(console_);
  try {
    console_.setUp();
  } catch (const RunError& error) {
    // No banner has been shown and the keyboard is not ours: the report alone, then out.
    const std::string line = fatalErrorLine(error.what(), error.site());
    bool screenFailed = false;
    try {
      console_.endLine();
      console_.write(line);
      console_.endLine();
      console_.flush();
    } catch (...) {
      screenFailed = true;
    }
    echoReport(line, screenFailed);
    return kExitFailure;
  }
  try {
    runDialogueAndListing();
    return kExitSuccess;
  } catch (const RunError& error) {
    return reportFatalError(fatalErrorLine(error.what(), error.site()), true);
  } catch (const BreakRequest&) {
    return reportFatalError("*Break*", false);
  } catch (const ReadInterrupted&) {
    // A request to end the run came while it waited for a key or for the program file: no listing
    // file has been opened, and nothing more is shown.
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    return reportFatalError(fatalErrorLine("Out of memory", FaultSite::kOutOfMemory), true);
  }
}

void Session::runDialogueAndListing() {
  console_.setColor(kPcBrightWhite);
  std::string banner = "Quorlith v";
  banner += kVersionText;
  banner += ". ";
  banner += kMakerNotice;
  console_.write(banner);
  console_.endLine();
  console_.endLine();

  const std::string answer = askLine(console_, "Enter .PRG file name ");
  if (answer.empty()) return;
  options_.baseName = baseNameOf(answer);
  programNames_ = programFileNames(answer);
  askQuestions();
  // The program must exist before any listing file is created or emptied.
  program_ = readProgram();
  programRun_.open(program_, options_.baseName);
  ConsoleListing screen(console_);
  WalkRoom room;
  programRun_.listAndClose(&screen, *this, room);
  // The files are whole and closed; the signal ends the run once the console is given back.
  if (signalPending()) return;

  console_.setColor(kPcBrightWhite);
  console_.write("Press any key to exit.");
  console_.endLine();
  console_.waitKey();
}

void Session::askQuestions() {
  options_.writeText = askYesNo(console_, "Text output file   [Y]es/[n]o ?", 'Y');
  options_.writeHtml = askYesNo(console_, "HTML output file   [Y]es/[n]o ?", 'Y');
  options_.htmlGraphics = options_.writeHtml && askYesNo(console_, "HTML file graphics [y]es/[N]o ?", 'N');
  if (options_.htmlGraphics) options_.imagePath = askLine(console_, "HTML image path or [ENTER]    ");
}

std::string Session::readProgram() {
  // Only a name that no file has gives way to the next one; any other failure is the one reported.
  for (std::size_t i = 0; i + 1 < programNames_.size(); ++i) {
    try {
      return files_.readProgram(programNames_[i], ProgramFileReader::kByteLimit);
    } catch (const RunError& error) {
      if (std::string_view(error.what()) != kFileNotFound) throw;
    }
  }
  return files_.readProgram(programNames_.back(), ProgramFileReader::kByteLimit);
}

int Session::reportFatalError(const std::string& text, bool onItsOwnLine) {
  bool screenFailed = false;
  try {
    // A failure inside a line may come while a keyword or a quote is shown; the report is dialogue.
    console_.setColor(kPcBrightWhite);
    if (onItsOwnLine) console_.endLine();
    console_.write(text);
    if (onItsOwnLine) console_.endLine();
    console_.flush();
  } catch (...) {
    // The screen failed too; the files still get what was written.
    screenFailed = true;
  }
  if (onItsOwnLine) echoReport(text, screenFailed);
  // Whatever is open keeps what was written: the page first, as on the way out of a good run.
  programRun_.abandon();
  try {
    if (console_.isInteractive()) {
      console_.endLine();
      console_.write("Hit any key to return to system");
      console_.pauseAndDiscardKeys(kReportPauseMs);
      console_.waitKey();
      console_.endLine();
    }
  } catch (...) {
  }
  return kExitFailure;
}

void Session::echoReport(const std::string& line, bool screenFailed) noexcept {
  if (errors_.sink == nullptr || (!errors_.separate && !screenFailed)) return;
  try {
    errors_.sink->writeBytes(line + "\n");
  } catch (...) {
    // Neither the screen nor standard error takes it; the exit status still tells.
  }
}

}  // namespace

std::string fatalErrorLine(const std::string& message, FaultSite site) {
  const auto location = static_cast<std::uint32_t>(site);
  std::string line = message;
  line += " in module ";
  line += kModuleName;
  line += " at address ";
  for (int shift = 28; shift >= 0; shift -= 4) {
    line += upperHexDigit(location >> shift);
    if (shift == 16) line += ':';
  }
  return line;
}

int runLumvane(Console& console, FileSystem& files, const ErrorOutput& errors, const StopSignal* stop) {
  return Session(console, files, errors, stop).run();
}

}  // namespace lumvane
