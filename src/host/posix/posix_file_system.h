/// The host's files, reached through POSIX calls.
#pragma once

#include "host/posix/descriptor.h"
#include "io/file_identities.h"
#include "io/file_system.h"

namespace lumvane {

class SignalWatch;

/// One per run: it knows the files that the run has read and created. A listing is a regular file,
/// or a character device that is no terminal (/dev/null); anything else, a FIFO among them, is
/// refused with "Path/File access error" before anything is written, and its open never waits.
class PosixFileSystem : public FileSystem {
 public:
  /// With `signals`, a read of the program that waits (a FIFO whose writer stays open) ends by
  /// ReadInterrupted when a signal asks the run to end, and so it does for Esc or Ctrl+C typed on
  /// `keyboard`, a terminal's descriptor, meanwhile; other keys typed then are dropped, as between
  /// listed lines.
  explicit PosixFileSystem(const SignalWatch* signals = nullptr, int keyboard = -1)
      : signals_(signals), keyboard_(keyboard) {}

  /// The file open on `fd` (standard output, say) is never written as a listing too. Only a regular
  /// file is taken: a device or a FIFO is no listing anyway.
  void neverWrite(int fd);

  void readProgramInto(const std::string& name, std::size_t limit, std::string& bytes) override;
  std::unique_ptr<ListingFile> createListing(const std::string& name) override;
  /// Opens one of its own listing files again, or makes one in place of any other.
  void createListingInto(const std::string& name, std::unique_ptr<ListingFile>& file) override;
  void startProgram() override { taken_.forgetProgram(); }

 private:
  /// The listing file `name` open for writing, checked and emptied.
  Descriptor openListing(const std::string& name);
  /// Waits until the program `fd`, which is no regular file, has bytes or has ended.
  void awaitProgramBytes(int fd) const;

  const SignalWatch* signals_;
  int keyboard_;
  // The program read, the listings created in this run, and the files named by neverWrite.
  FileIdentities taken_;
};

}  // namespace lumvane
