#include "run/program_run.h"

#include <optional>
#include <vector>

#include "decode/program_file_reader.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"

namespace lumvane {

namespace {

constexpr std::string_view kTextExtension = ".txt";
constexpr std::string_view kPageExtension = ".htm";

}  // namespace

void ProgramRun::open(std::string_view program, const std::string& listingStem) {
  program_ = program;
  links_ = LinkCheck();
  // The name is made in the room of the one before.
  if (options_.writeText) {
    opening_.assign(listingStem).append(kTextExtension);
    textFile_.create(files_, opening_);
  }
  if (options_.writeHtml) {
    opening_.assign(listingStem).append(kPageExtension);
    htmlFile_.create(files_, opening_);
  }
}

void ProgramRun::listAndClose(Listing* screen, StopQuestion& stop, WalkRoom& room) {
  if (screen == nullptr && textFile_.isOpen() && !htmlFile_.isOpen() && options_.textStyle.ordinary()) {
    // The ordinary text file alone, as a quiet batch lists its programs: the text goes straight into
    // the file's buffer (measured: 12,800 instructions a small program through the listings, 8,100 so).
    ProgramFileReader reader(program_);
    TextListingWriter::walkOrdinary(reader, stop, textFile_.out());
    textFile_.close();
    return;
  }
  // In place rather than on the heap: a batch lists many small programs, each with its own writers.
  std::vector<Listing*>& listings = room.listings;
  listings.clear();
  listings.reserve(4);
  if (screen != nullptr) listings.push_back(screen);
  std::optional<TextListingWriter> text;
  std::optional<HtmlListingWriter> html;
  if (textFile_.isOpen()) listings.push_back(&text.emplace(textFile_.out(), options_.textStyle));
  if (htmlFile_.isOpen()) {
    const PageSettings page{options_.baseName, options_.htmlGraphics, options_.imagePath};
    listings.push_back(&html.emplace(htmlFile_.out(), page));
  }

  // Only an exact listing makes the program again, with links of its own.
  if (options_.textStyle.exact) listings.push_back(&links_);

  ProgramFileReader reader(program_);
  ProgramWalker(reader, listings, stop, room).walkProgram();
  htmlFile_.close();
  textFile_.close();
}

void ProgramRun::abandon() noexcept {
  htmlFile_.abandon();
  textFile_.abandon();
}

}  // namespace lumvane
