#include "run/command_line_run.h"

#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "console/listing_stream.h"
#include "console/progress_line.h"
#include "decode/container_format.h"
#include "decode/pc64_file.h"
#include "decode/program_file_reader.h"
#include "output/console_listing.h"
#include "run/command_line.h"
#include "run/container_operand.h"
#include "run/dialogue.h"
#include "run/program_run.h"
#include "run/run_driver.h"
#include "run/run_options.h"
#include "run_error.h"

namespace lumvane {

namespace {

constexpr std::string_view kProgramExtension = ".prg";
constexpr std::string_view kStandardInputName = "standard input";
// The FILE that names standard input.
constexpr std::string_view kStandardInputOperand = "-";
// Work shorter than this is over before a progress line would be worth reading.
constexpr std::uint64_t kProgressDelayMs = 1000;
// Often enough to look alive, seldom enough to cost nothing.
constexpr std::uint64_t kProgressIntervalMs = 100;

#if defined(_WIN32)
constexpr std::string_view kFolderSeparators = "/\\:";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

std::uint64_t steadyMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Standard output on the terminal that shows the progress line: the line is taken away before
// anything else lands where it stands.
class ClearingSink : public ByteSink {
 public:
  ClearingSink(ByteSink& out, ProgressLine& progress) : out_(out), progress_(progress) {}
  void writeBytes(std::string_view bytes) override {
    progress_.erase();
    out_.writeBytes(bytes);
  }

 private:
  ByteSink& out_;
  ProgressLine& progress_;
};

class Batch : public StopQuestion {
 public:
  Batch(const CommandLineOptions& options, const CommandLineHost& host)
      : options_(options),
        host_(host),
        progress_(*host.standardError, host.errorColumns),
        clearing_(*host.standardOutput, progress_),
        screen_(host.errorIsTerminal && host.outputIsTerminal ? static_cast<ByteSink&>(clearing_)
                                                              : *host.standardOutput,
                colourWanted()),
        listing_(screen_, options.style),
        program_(*host.files, runOptions_),
        clock_(host.clockMs ? host.clockMs : std::function<std::uint64_t()>(steadyMs)) {
    runOptions_.writeText = options.writeText;
    runOptions_.writeHtml = options.writeHtml;
    runOptions_.htmlGraphics = options.htmlGraphics;
    runOptions_.imagePath = options.imagePath;
    runOptions_.textStyle = options.style;
    runOptions_.textStyle.unicode = false;
  }

  int run();

  bool stopAfterLine() override { return signalPending(); }

 private:
  bool colourWanted() const {
    return options_.color == ColorWhen::kAlways ||
           (options_.color == ColorWhen::kAuto && host_.outputIsTerminal && !host_.noColor);
  }
  bool signalPending() const { return host_.stop != nullptr && host_.stop->pending(); }
  /// Lists one FILE, or each program of the container that it is; false when one failed, reported.
  bool listOne(const std::string& file);
  /// Lists the container's program `index`, shown as `shown`, under a header when `headed`.
  bool listMember(const ContainerOperand& container, std::size_t index, bool headed,
                  const std::string& shown);
  /// Lists one program, shown as `shown` in its header and its messages, into the listing files
  /// `listingStem` with their extensions; false when it failed, reported.
  bool listProgram(std::string_view bytes, const std::string& shown, const std::string& listingStem,
                   bool headed);
  /// Reads the program's bytes into programBytes_, from FILE or, when there is no such file, from
  /// FILE.prg; `withExtension` tells that a failure is about the second.
  void readProgram(const std::string& file, bool& withExtension);
  const std::string& shownName(const std::string& file) const {
    return file == kStandardInputOperand ? standardInputName_ : file;
  }
  /// The listing files' names without their extensions, for the program named `baseName`.
  const std::string& listingStem(const std::string& baseName);
  /// Reads the program's bytes into programBytes_ from standard input.
  void readStandardInput();
  void report(const std::string& name, const std::string& message);
  /// A warning, not a failure: the program made from the exact listing differs in its links.
  void reportStaleLinks(const std::string& shown, std::size_t count);
  /// Reports a failure once what standard output was given before it is out.
  void reportAfterListing(const std::string& name, const std::string& message);
  void showProgress(std::size_t done, const std::string& file);

  const CommandLineOptions& options_;
  const CommandLineHost& host_;
  // What "-" is shown as: a string of its own, so that a shown name is never a copy.
  const std::string standardInputName_{kStandardInputName};
  // The dialogue's answers that the options give, the same for every program but its name.
  RunOptions runOptions_;
  // The listing files' names in the output folder, each made in the room of the one before.
  std::string stem_;
  ProgressLine progress_;
  ClearingSink clearing_;
  ListingStream screen_;
  ConsoleListing listing_;
  // One program's bytes, files and walk's room for every program, rather than made for each.
  std::string programBytes_;
  ProgramRun program_;
  WalkRoom walkRoom_;
  std::function<std::uint64_t()> clock_;
  std::uint64_t startMs_ = 0;
  std::uint64_t shownMs_ = 0;
  bool listedBefore_ = false;
  // Standard output failed: nothing more can be shown, so the run ends.
  bool outputFailed_ = false;
};

int Batch::run() {
  if (host_.errorIsTerminal) startMs_ = clock_();
  int status = kExitSuccess;
  const std::size_t count = options_.files.size();
  for (std::size_t done = 0; done < count && !outputFailed_ && !signalPending(); ++done) {
    if (host_.errorIsTerminal) showProgress(done, options_.files[done]);
    if (!listOne(options_.files[done])) status = kExitFailure;
  }
  try {
    if (!outputFailed_) screen_.flush();
  } catch (const RunError& error) {
    report("standard output", error.what());
    status = kExitFailure;
  }
  try {
    progress_.erase();
  } catch (...) {
  }
  return status;
}

bool Batch::listOne(const std::string& file) {
  const bool fromInput = file == kStandardInputOperand;
  bool withExtension = false;
  std::string& bytes = programBytes_;
  try {
    // Each FILE is a run of its own: only its own program and listings are refused as listings.
    host_.files->startProgram();
    try {
      if (fromInput) {
        readStandardInput();
      } else {
        readProgram(file, withExtension);
      }
    } catch (const RunError& error) {
      // IMAGE:NAME names no file, but a program in the container IMAGE.
      if (fromInput || withExtension || file.find(':') == std::string::npos) throw;
      std::optional<ContainerOperand> container =
          ContainerOperand::ofMember(*host_.files, file, options_.outputDir);
      if (!container) throw;
      if (container->namedMember() == container->size())
        throw RunError(std::string(kFileNotFound), error.site());
      return listMember(*container, container->namedMember(), options_.files.size() > 1, file);
    }
    const std::string withPrg = withExtension ? file + std::string(kProgramExtension) : std::string();
    // The name of the file read.
    const std::string& read = withExtension ? withPrg : file;
    const std::string_view head = std::string_view(bytes).substr(0, kContainerSignatureSize);
    // Standard input can hold one program only, so of the containers only a PC64 file is read there.
    const ContainerFormat format =
        fromInput ? (Pc64File::hasSignature(head) ? ContainerFormat::kPc64File : ContainerFormat::kNone)
                  : containerFormatOf(read, head);
    if (format == ContainerFormat::kTapeArchive || format == ContainerFormat::kDiskImage) {
      const ContainerOperand container(*host_.files, read, format, options_.outputDir);
      bool listed = true;
      for (std::size_t i = 0; i < container.size() && !outputFailed_ && !signalPending(); ++i) {
        listed = listMember(container, i, true, container.shownName(i)) && listed;
      }
      return listed;
    }
    if (format == ContainerFormat::kPc64File) {
      // The header is no part of the program, which may be as long as a program file is.
      if (!fromInput && bytes.size() >= ProgramFileReader::kByteLimit) {
        host_.files->readProgramInto(read, ProgramFileReader::kByteLimit + Pc64File::kHeaderSize, bytes);
      }
      bytes = Pc64File(bytes).program(0);
    }
  } catch (const RunError& error) {
    reportAfterListing(withExtension ? file + std::string(kProgramExtension) : shownName(file), error.what());
    return false;
  } catch (const ReadInterrupted&) {
    // A request to end the run came while the file was read: it ends by the request, with nothing
    // of this file written.
    return false;
  } catch (const std::bad_alloc&) {
    reportAfterListing(shownName(file), "Out of memory");
    return false;
  }
  runOptions_.baseName.assign(fromInput ? std::string_view() : baseNameOf(file));
  return listProgram(bytes, shownName(file), listingStem(runOptions_.baseName), options_.files.size() > 1);
}

const std::string& Batch::listingStem(const std::string& baseName) {
  if (options_.outputDir.empty()) return baseName;
  const std::string& folder = options_.outputDir;
  const std::size_t cut = baseName.find_last_of(kFolderSeparators);
  const std::string_view leaf = std::string_view(baseName).substr(cut == std::string::npos ? 0 : cut + 1);
  stem_.assign(folder);
  if (kFolderSeparators.find(folder.back()) == std::string_view::npos) stem_ += '/';
  stem_ += leaf;
  return stem_;
}

bool Batch::listMember(const ContainerOperand& container, std::size_t index, bool headed,
                       const std::string& shown) {
  std::string bytes;
  try {
    bytes = container.program(index);
  } catch (const RunError& error) {
    reportAfterListing(shown, error.what());
    return false;
  } catch (const std::bad_alloc&) {
    reportAfterListing(shown, "Out of memory");
    return false;
  }
  runOptions_.baseName = shown;
  return listProgram(bytes, shown, container.listingStem(index), headed);
}

bool Batch::listProgram(std::string_view bytes, const std::string& shown, const std::string& listingStem,
                        bool headed) {
  try {
    program_.open(bytes, listingStem);
    if (!options_.quiet && headed) {
      if (listedBefore_) screen_.endLine();
      screen_.write("==> ");
      screen_.write(shown);
      screen_.write(" <==");
      screen_.endLine();
    }
    listedBefore_ = true;
    program_.listAndClose(options_.quiet ? nullptr : &listing_, *this, walkRoom_);
    if (program_.staleLinks() != 0) reportStaleLinks(shown, program_.staleLinks());
    // A progress line on the same terminal comes back only once the listing is out.
    if (host_.errorIsTerminal && host_.outputIsTerminal) screen_.flush();
    return true;
  } catch (const RunError& error) {
    program_.abandon();
    if (error.site() == FaultSite::kConsoleOutput) {
      outputFailed_ = true;
      report("standard output", error.what());
      return false;
    }
    reportAfterListing(error.site() == FaultSite::kOpenListing ? program_.failedListing() : shown,
                       error.what());
  } catch (const std::bad_alloc&) {
    program_.abandon();
    report(shown, "Out of memory");
  }
  return false;
}

void Batch::readProgram(const std::string& file, bool& withExtension) {
  try {
    host_.files->readProgramInto(file, ProgramFileReader::kByteLimit, programBytes_);
    return;
  } catch (const RunError& error) {
    // As in the dialogue, a name without its extension finds the program with it.
    if (error.what() != kFileNotFound || baseNameOf(file).size() != file.size()) throw;
  }
  try {
    host_.files->readProgramInto(file + std::string(kProgramExtension), ProgramFileReader::kByteLimit,
                                 programBytes_);
  } catch (const RunError& error) {
    // Neither is there: the name as given is the one missing.
    withExtension = error.what() != kFileNotFound;
    throw;
  }
}

void Batch::readStandardInput() {
  std::string& bytes = programBytes_;
  bytes.assign(ProgramFileReader::kByteLimit, '\0');
  std::size_t total = 0;
  // Each pass takes at least one byte or ends the input, and the bytes are bounded.
  while (total < bytes.size() && !host_.standardInput->ended()) {
    const std::size_t got = host_.standardInput->readSome(bytes.data() + total, bytes.size() - total, -1);
    if (got == 0 && (host_.standardInput->ended() || signalPending())) break;
    total += got;
  }
  bytes.resize(total);
}

void Batch::reportAfterListing(const std::string& name, const std::string& message) {
  // The listing so far is out before the message that tells where it stops.
  try {
    screen_.finishLine();
    screen_.flush();
  } catch (const RunError& outputError) {
    outputFailed_ = true;
    report("standard output", outputError.what());
  }
  report(name, message);
}

void Batch::report(const std::string& name, const std::string& message) {
  try {
    progress_.erase();
    host_.standardError->writeBytes("lumvane: " + name + ": " + message + "\n");
  } catch (...) {
    // Standard error is gone too; the exit status still tells.
  }
}

void Batch::reportStaleLinks(const std::string& shown, std::size_t count) {
  // The listing so far is out before the warning about it.
  screen_.flush();
  report(shown, count == 1 ? "warning: 1 stored link does not point at the next line; a program made from "
                             "this listing gets links that do"
                           : "warning: " + std::to_string(count) +
                                 " stored links do not point at the next line; a program made from this "
                                 "listing gets links that do");
}

void Batch::showProgress(std::size_t done, const std::string& file) {
  const std::uint64_t now = clock_();
  if (now - startMs_ < kProgressDelayMs) return;
  if (progress_.shown() && now - shownMs_ < kProgressIntervalMs) return;
  shownMs_ = now;
  try {
    progress_.show(done, options_.files.size(),
                   file == kStandardInputOperand ? kStandardInputName : std::string_view(file));
  } catch (...) {
    // A progress line that cannot be shown is not worth a failure.
  }
}

void writeOrFail(ByteSink& out, const std::string& text, int& status) {
  try {
    out.writeBytes(text);
  } catch (const RunError&) {
    status = kExitFailure;
  }
}

}  // namespace

int runCommandLine(const std::vector<std::string>& arguments, const CommandLineHost& host) {
  const ParsedCommandLine parsed = parseCommandLine(arguments);
  int status = kExitSuccess;
  switch (parsed.action) {
    case ParsedCommandLine::Action::kHelp:
      writeOrFail(*host.standardOutput, helpText(), status);
      return status;
    case ParsedCommandLine::Action::kVersion:
      writeOrFail(*host.standardOutput, versionText(), status);
      return status;
    case ParsedCommandLine::Action::kUsageError:
      writeOrFail(*host.standardError, usageErrorText(parsed.error), status);
      return kExitUsage;
    case ParsedCommandLine::Action::kList:
      break;
  }
  return Batch(parsed.options, host).run();
}

}  // namespace lumvane
