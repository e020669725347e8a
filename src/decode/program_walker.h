/// Walks a tokenised program's line records and hands every line, once decoded, to each listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "decode/line_text.h"
#include "decode/listing.h"
#include "decode/program_file_reader.h"

namespace lumvane {

/// "LOAD address $" and the address as four upper-case hexadecimal digits.
std::string loadAddressLineOf(unsigned loadAddress);

/// Asked after every line record: true ends the walk there (the user pressed Esc).
class StopQuestion {
 public:
  virtual ~StopQuestion() = default;
  virtual bool stopAfterLine() = 0;
};

/// Where a walk puts each line's runs and text, and where its caller lists the listings. One kept by a
/// caller that lists many programs is made once for all of them, rather than once for each.
struct WalkRoom {
  std::vector<LineRun> runs;
  LineText text;
  std::vector<Listing*> listings;
};

class ProgramWalker {
 public:
  /// The listings are given each part in this order.
  ProgramWalker(ProgramFileReader& reader, const std::vector<Listing*>& listings, StopQuestion& stop)
      : ProgramWalker(reader, listings, stop, ownRoom_) {}
  /// The same, each line's runs and text put in `room`, which outlives the walk.
  ProgramWalker(ProgramFileReader& reader, const std::vector<Listing*>& listings, StopQuestion& stop,
                WalkRoom& room)
      : reader_(reader), listings_(listings), stop_(stop), runs_(room.runs), text_(room.text) {
    // Room for the runs of most lines at once, rather than grown a few times for the first ones.
    runs_.reserve(kRunsAtFirst);
  }

  /// The whole walk, from the page head to the page foot; ends at the end link or when told to stop.
  void walkProgram();

 private:
  /// One line record; false at the end link.
  bool walkLine();
  /// Splits `body` into runs_ at its quotes.
  void splitAtQuotes(std::string_view body);

  static constexpr std::size_t kRunsAtFirst = 32;

  ProgramFileReader& reader_;
  const std::vector<Listing*>& listings_;
  StopQuestion& stop_;
  // Unused when the caller gives the room.
  WalkRoom ownRoom_;
  // Kept from line to line, so that their room is made once.
  std::vector<LineRun>& runs_;
  LineText& text_;
  // The address that the record being read starts at, from the load address on.
  unsigned recordAddress_ = 0;
};

}  // namespace lumvane
