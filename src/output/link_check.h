/// Counts the program lines whose stored link does not point at the next line, as a listing.
#pragma once

#include <cstddef>
#include <string_view>

#include "decode/listing.h"

namespace lumvane {

/// A program made again from an exact listing gets links that point at its next lines; this tells
/// whether they will differ from the ones the file holds.
class LinkCheck : public Listing {
 public:
  void writeLoadAddress(std::string_view) override {}
  void writeLine(const ProgramLine& line) override {
    if (line.storedLink != line.nextAddress) ++staleLinks_;
  }

  std::size_t staleLinks() const { return staleLinks_; }

 private:
  std::size_t staleLinks_ = 0;
};

}  // namespace lumvane
