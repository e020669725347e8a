/// One program listed: its listing files opened, the walk to every listing, and the files closed.
#pragma once

#include <string>
#include <string_view>

#include "decode/listing.h"
#include "decode/program_walker.h"
#include "io/buffered_file.h"
#include "io/file_system.h"
#include "output/link_check.h"
#include "run/run_options.h"

namespace lumvane {

/// The dialogue and the command line list a program the same way through this: the same files in
/// the same order, the same listings, the same closing. A run of many programs lists them all through
/// one, which keeps the files' buffers and the names' room from one program to the next.
class ProgramRun {
 public:
  /// `options` chooses the listing files and the page's settings, and outlives the run.
  ProgramRun(FileSystem& files, const RunOptions& options) : files_(files), options_(options) {}

  /// Takes the program's bytes, read before any listing file is touched, and creates the listing
  /// files wanted: `listingStem` + ".txt", then `listingStem` + ".htm". The bytes are the caller's
  /// and stay as they are until the program is listed and closed, or abandoned; so has the program
  /// before been, if there was one.
  void open(std::string_view program, const std::string& listingStem);

  /// Walks the program to `screen` (none when null) and the listing files, then closes the page and
  /// the text file, in that order. A failure is thrown as it comes; `abandon` closes the rest.
  /// Each line's runs and text go in `room`, which a run of many programs keeps for all of them.
  void listAndClose(Listing* screen, StopQuestion& stop, WalkRoom& room);

  /// Closes whatever is still open, the page first, each keeping what was written; failures are
  /// dropped, as the run has failed already.
  void abandon() noexcept;

  /// After an exact listing: the program lines whose stored link does not point at the next line.
  std::size_t staleLinks() const { return links_.staleLinks(); }

  /// The listing file that `open` was creating when it failed.
  const std::string& failedListing() const { return opening_; }

 private:
  FileSystem& files_;
  const RunOptions& options_;
  std::string_view program_;
  std::string opening_;
  LinkCheck links_;
  // Declared so that they close in the fixed order, the page first, when the run goes.
  BufferedFile textFile_;
  BufferedFile htmlFile_;
};

}  // namespace lumvane
