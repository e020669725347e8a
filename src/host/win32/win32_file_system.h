/// The host's files on Windows, reached through the wide-character Win32 calls.
#pragma once

#include <vector>

#include "io/file_system.h"

namespace lumvane {

/// Names arrive as UTF-8 and reach CreateFileW as UTF-16; a name that Windows cannot take as a
/// file's (not UTF-8, a device's reserved name, a stray colon, a wildcard) is "Bad file name".
/// Bytes are read and written exactly, with no CR LF translation. One per run: it knows the files
/// that the run has read and created.
class Win32FileSystem : public FileSystem {
 public:
  std::string readProgram(const std::string& name, std::size_t limit) override;
  std::unique_ptr<ListingFile> createListing(const std::string& name) override;
  void startProgram() override { known_.clear(); }

  /// A file as Windows knows it, whatever name or link leads to it: its volume and its number there.
  struct Identity {
    unsigned long long volume = 0;
    unsigned char number[16] = {};
  };

 private:
  bool isKnown(const Identity& file) const;

  // The program read and the listings created in this run.
  std::vector<Identity> known_;
};

}  // namespace lumvane
