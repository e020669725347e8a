#include "run/program_run.h"

#include <utility>
#include <vector>

#include "decode/program_file_reader.h"
#include "output/html_listing_writer.h"
#include "output/text_listing_writer.h"

namespace lumvane {

void ProgramRun::open(std::string program, const std::string& listingStem) {
  program_ = std::move(program);
  if (options_.writeText) {
    opening_ = listingStem + ".txt";
    textFile_ = std::make_unique<BufferedFile>(files_.createListing(opening_));
  }
  if (options_.writeHtml) {
    opening_ = listingStem + ".htm";
    htmlFile_ = std::make_unique<BufferedFile>(files_.createListing(opening_));
  }
}

void ProgramRun::listAndClose(Listing* screen, StopQuestion& stop) {
  std::vector<Listing*> listings;
  if (screen != nullptr) listings.push_back(screen);
  std::unique_ptr<TextListingWriter> text;
  std::unique_ptr<HtmlListingWriter> html;
  if (textFile_) listings.push_back((text = std::make_unique<TextListingWriter>(textFile_->out())).get());
  if (htmlFile_) {
    const PageSettings page{options_.baseName, options_.htmlGraphics, options_.imagePath};
    listings.push_back((html = std::make_unique<HtmlListingWriter>(htmlFile_->out(), page)).get());
  }

  ProgramFileReader reader(program_);
  ProgramWalker(reader, listings, stop).walkProgram();
  if (htmlFile_) htmlFile_->close();
  if (textFile_) textFile_->close();
}

void ProgramRun::abandon() noexcept {
  htmlFile_.reset();
  textFile_.reset();
}

}  // namespace lumvane
