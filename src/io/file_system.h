/// The files a run reads and writes, behind an interface so tests can keep them in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "io/byte_sink.h"

namespace lumvane {

/// A listing file open for writing; closing it is the last thing done with it.
class ListingFile : public ByteSink {
 public:
  /// Closes the file, reporting a failure as RunError; safe to call more than once.
  virtual void close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// The first `limit` bytes of the program file `name`, or all of it when it is shorter.
  std::string readProgram(const std::string& name, std::size_t limit) {
    std::string bytes;
    readProgramInto(name, limit, bytes);
    return bytes;
  }
  /// The same, put in `bytes` in place of what it held, in its room: a run of many programs reads
  /// each into the room of the one before rather than making room for each. After a failure `bytes`
  /// holds nothing of use.
  virtual void readProgramInto(const std::string& name, std::size_t limit, std::string& bytes) = 0;

  /// Opens `name` for writing, creating it or discarding what it held. A name that leads to the
  /// program read or to a listing created before (through a link, say) is refused with
  /// "Path/File access error" before anything is emptied: no file is written twice in a run, and the
  /// program never.
  virtual std::unique_ptr<ListingFile> createListing(const std::string& name) = 0;
  /// The same into `file`, which holds a listing file closed before or nothing: a host whose files
  /// can be opened again opens that one rather than making one for each listing of a long run. A
  /// failure leaves `file` as it was.
  virtual void createListingInto(const std::string& name, std::unique_ptr<ListingFile>& file) {
    file = createListing(name);
  }

  /// Another program's listing begins, as in a run of its own: the files read and created before are
  /// forgotten, so that only this program and its own listings are refused as listings.
  virtual void startProgram() {}
};

}  // namespace lumvane
