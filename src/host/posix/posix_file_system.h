/// The host's files, reached through POSIX calls.
#pragma once

#include <sys/types.h>

#include <vector>

#include "io/file_system.h"

namespace lumvane {

/// One per run: it knows the files that the run has read and created.
class PosixFileSystem : public FileSystem {
 public:
  std::string readProgram(const std::string& name, std::size_t limit) override;
  std::unique_ptr<ListingFile> createListing(const std::string& name) override;
  void startProgram() override { known_.clear(); }

 private:
  /// A file as the system knows it, whatever name or link leads to it.
  struct Identity {
    dev_t device;
    ino_t inode;
  };
  bool isKnown(const Identity& file) const;

  // The program read and the listings created in this run.
  std::vector<Identity> known_;
};

}  // namespace lumvane
