/// The host's files on Windows, reached through the wide-character Win32 calls.
#pragma once

#include <windows.h>

#include "io/file_identities.h"
#include "io/file_system.h"

namespace lumvane {

/// Names arrive as UTF-8 and reach CreateFileW as UTF-16; a name that Windows cannot take as a
/// file's (not UTF-8, a device's reserved name, a stray colon, a wildcard) is "Bad file name".
/// Bytes are read and written exactly, with no CR LF translation. One per run: it knows the files
/// that the run has read and created.
class Win32FileSystem : public FileSystem {
 public:
  /// The file open on `handle` (standard output, say) is never written as a listing too. Only a file
  /// on disk is taken: a device or a pipe is not one that a listing name can lead to twice.
  void neverWrite(HANDLE handle);

  void readProgramInto(const std::string& name, std::size_t limit, std::string& bytes) override;
  std::unique_ptr<ListingFile> createListing(const std::string& name) override;
  void startProgram() override { taken_.forgetProgram(); }

 private:
  // The program read, the listings created in this run, and the files named by neverWrite.
  FileIdentities taken_;
};

}  // namespace lumvane
