/// The host's files, reached through POSIX calls.
#pragma once

#include "platform/file_system.h"

class PosixFileSystem : public FileSystem {
 public:
  std::string readProgram(const std::string& name, std::size_t limit) override;
  std::unique_ptr<ListingFile> createListing(const std::string& name) override;
};
