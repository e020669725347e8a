#include "run/run_driver.h"

#include <memory>
#include <new>

#include "decode/program_file_reader.h"
#include "decode/program_walker.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"
#include "run/dialogue.h"
#include "run/run_options.h"
#include "tables/char_tables.h"

namespace {

constexpr std::string_view kModuleName = "LUMVANE ";  // filled with blanks to eight characters
// Long enough to see the report before keys typed in a panic are thrown away.
constexpr int kReportPauseMs = 300;

// The listing files and their writers, closed in the fixed order: HTML first, then text.
struct Listings {
  std::unique_ptr<ListingFile> textFile;
  std::unique_ptr<ListingFile> htmlFile;
  std::unique_ptr<TextListingWriter> text;
  std::unique_ptr<HtmlListingWriter> html;

  void close() {
    html->flush();
    if (htmlFile) htmlFile->close();
    text->flush();
    if (textFile) textFile->close();
  }

  // After a failure: everything written so far goes out; further failures change nothing.
  void closeQuietly() noexcept {
    try {
      if (html) html->flush();
    } catch (...) {
    }
    try {
      if (htmlFile) htmlFile->close();
    } catch (...) {
    }
    try {
      if (text) text->flush();
    } catch (...) {
    }
    try {
      if (textFile) textFile->close();
    } catch (...) {
    }
  }
};

class Run {
 public:
  Run(Console& console, FileSystem& files) : console_(console), files_(files) {}

  int run();

 private:
  int list();
  void askQuestions();
  void openAndWalk();
  int endThroughReport(const std::string& message, FaultSite site);
  int endAfterBreak();
  void waitBeforeReturning();
  void restore() noexcept;

  Console& console_;
  FileSystem& files_;
  RunOptions options_;
  std::unique_ptr<CharTables> tables_;
  Listings listings_;
};

int Run::run() {
  try {
    console_.setUp();
  } catch (const RunError& error) {
    // No banner has been shown and the keyboard is not ours: the report alone, then out.
    try {
      console_.endLine();
      console_.write(fatalErrorLine(error.what(), error.site()));
      console_.endLine();
    } catch (...) {
    }
    restore();
    return kExitFailure;
  }
  try {
    return list();
  } catch (const RunError& error) {
    return endThroughReport(error.what(), error.site());
  } catch (const BreakRequest&) {
    return endAfterBreak();
  } catch (const std::bad_alloc&) {
    return endThroughReport("Out of memory", FaultSite::kOutOfMemory);
  } catch (...) {
    restore();
    throw;
  }
}

int Run::list() {
  console_.setColor(kPcBrightWhite);
  std::string banner = "Quorlith v";
  banner += kVersionText;
  banner += ". ";
  banner += kMakerNotice;
  console_.write(banner);
  console_.endLine();
  console_.endLine();
  tables_ = std::make_unique<CharTables>();
  loadCharTables(*tables_);

  const std::string answer = askLine(console_, "Enter .PRG file name ");
  if (answer.empty()) {
    restore();
    return kExitSuccess;
  }
  options_.baseName = baseNameOf(answer);
  askQuestions();
  openAndWalk();

  console_.setColor(kPcBrightWhite);
  console_.write("Press any key to exit.");
  console_.endLine();
  console_.waitKey();
  restore();
  return kExitSuccess;
}

void Run::askQuestions() {
  if (askYesNo(console_, "Text output file   [Y]es/[n]o ?", 'Y')) options_.writeText = kTrue;
  if (askYesNo(console_, "HTML output file   [Y]es/[n]o ?", 'Y')) options_.writeHtml = kTrue;
  if (options_.writeHtml != 0 && askYesNo(console_, "HTML file graphics [y]es/[N]o ?", 'N')) {
    options_.htmlGraphics = 1;
  }
  if (options_.htmlGraphics == 1) options_.imagePath = askLine(console_, "HTML image path or [ENTER]    ");
}

void Run::openAndWalk() {
  // The program must exist before any listing file is created or emptied.
  const std::string program = files_.readProgram(options_.baseName + ".prg", ProgramFileReader::kByteLimit);
  if (options_.writeText != 0) listings_.textFile = files_.createListing(options_.baseName + ".txt");
  if (options_.writeHtml != 0) listings_.htmlFile = files_.createListing(options_.baseName + ".htm");
  listings_.text = std::make_unique<TextListingWriter>(options_.writeText, listings_.textFile.get(), *tables_);
  listings_.html = std::make_unique<HtmlListingWriter>(options_, listings_.htmlFile.get(), *tables_);

  ProgramFileReader reader(program);
  reader.bytePosition = 0;
  ProgramWalker walker(reader, console_, *tables_, *listings_.text, *listings_.html, options_.baseName);
  walker.walkProgram();
  listings_.close();
}

int Run::endThroughReport(const std::string& message, FaultSite site) {
  try {
    // A failure inside a line may come while a keyword or a quote is shown; the report is dialogue.
    console_.setColor(kPcBrightWhite);
    console_.endLine();
    console_.write(fatalErrorLine(message, site));
    console_.endLine();
  } catch (...) {
    // The screen failed too; the files still get what was written.
  }
  listings_.closeQuietly();
  waitBeforeReturning();
  restore();
  return kExitFailure;
}

int Run::endAfterBreak() {
  try {
    console_.write("*Break*");
  } catch (...) {
  }
  listings_.closeQuietly();
  waitBeforeReturning();
  restore();
  return kExitFailure;
}

void Run::waitBeforeReturning() {
  try {
    if (!console_.isInteractive()) return;
    console_.endLine();
    console_.write("Hit any key to return to system");
    console_.pauseAndDiscardKeys(kReportPauseMs);
    console_.waitKey();
    console_.endLine();
  } catch (...) {
  }
}

void Run::restore() noexcept {
  try {
    console_.restore();
  } catch (...) {
  }
}

}  // namespace

std::string fatalErrorLine(const std::string& message, FaultSite site) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto location = static_cast<std::uint32_t>(site);
  std::string line = message;
  line += " in module ";
  line += kModuleName;
  line += " at address ";
  for (int shift = 28; shift >= 0; shift -= 4) {
    line += kHex[(location >> shift) & 0xF];
    if (shift == 16) line += ':';
  }
  return line;
}

int runLumvane(Console& console, FileSystem& files) { return Run(console, files).run(); }
