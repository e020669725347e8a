#include "host/posix/posix_file_system.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "host/host_error.h"
#include "host/posix/descriptor.h"
#include "host/posix/output_file.h"
#include "host/posix/signal_watch.h"
#include "run_error.h"

namespace lumvane {

namespace {

[[noreturn]] void failOpen(int error) {
  throw RunError(hostErrorMessage(error, FileAccess::kOpenRead), FaultSite::kOpenProgram);
}

[[noreturn]] void failCreate(int error) {
  throw RunError(hostErrorMessage(error, FileAccess::kOpenWrite), FaultSite::kOpenListing);
}

// A missing file in a folder that exists is "File not found"; a missing folder is "Path not found".
[[noreturn]] void failMissing(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    struct stat folder {};
    const std::string folderName = name.substr(0, slash);
    if (::stat(folderName.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
      throw RunError("Path not found", FaultSite::kOpenProgram);
    }
  }
  throw RunError(std::string(kFileNotFound), FaultSite::kOpenProgram);
}

FileIdentity identityOf(const struct stat& status) {
  FileIdentity identity;
  static_assert(sizeof status.st_dev + sizeof status.st_ino <= sizeof identity.bytes, "room for both");
  std::memcpy(identity.bytes, &status.st_dev, sizeof status.st_dev);
  std::memcpy(identity.bytes + sizeof status.st_dev, &status.st_ino, sizeof status.st_ino);
  return identity;
}

// A FIFO that nobody reads fails a non-blocking open for writing; a missing device driver does too.
bool isFifo(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

}  // namespace

void PosixFileSystem::readProgramInto(const std::string& name, std::size_t limit, std::string& bytes) {
  if (hasWildcard(name)) throw RunError("Bad file name", FaultSite::kOpenProgram);
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) failMissing(name);
    failOpen(errno);
  }
  const Descriptor file(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) failOpen(errno);
  if (S_ISDIR(status.st_mode)) failOpen(EISDIR);
  taken_.add(identityOf(status));
  if (!S_ISREG(status.st_mode)) ::fcntl(fd, F_SETFL, O_RDONLY);

  // A regular file holds no more than fstat says, so its bytes alone are made room for: zeroing the
  // whole limit would cost more than reading a typical program.
  const bool regular = S_ISREG(status.st_mode);
  const auto fileSize = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0);
  const std::size_t wanted = regular && fileSize < limit ? fileSize : limit;
  // Emptied first, so that none of the bytes held before is copied on the way.
  bytes.clear();
  bytes.resize(wanted);
  std::size_t total = 0;
  while (total < wanted) {
    if (!regular) awaitProgramBytes(fd);
    const ssize_t got = ::read(fd, bytes.data() + total, wanted - total);
    if (got < 0) {
      const int error = errno;
      if (error == EINTR) {
        // A FIFO whose writer stays open can keep the read waiting: a request to end the run ends it.
        if (signals_ != nullptr && signals_->pending()) throw ReadInterrupted{};
        continue;
      }
      if (error == EAGAIN) break;
      throw RunError(hostErrorMessage(error, FileAccess::kRead), FaultSite::kReadProgram);
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  bytes.resize(total);
}

std::unique_ptr<ListingFile> PosixFileSystem::createListing(const std::string& name) {
  return std::make_unique<OutputFile>(openListing(name));
}

void PosixFileSystem::createListingInto(const std::string& name, std::unique_ptr<ListingFile>& file) {
  Descriptor opened = openListing(name);
  // OutputFile is final, so a file of that very type is one of its own. Asked by its type rather
  // than by dynamic_cast, which costs some 90 instructions, as much as making a file anew.
  if (file != nullptr && typeid(*file) == typeid(OutputFile)) {
    static_cast<OutputFile&>(*file).reopen(std::move(opened));
    return;
  }
  file = std::make_unique<OutputFile>(std::move(opened));
}

Descriptor PosixFileSystem::openListing(const std::string& name) {
  if (hasWildcard(name)) throw RunError("Bad file name", FaultSite::kOpenListing);
  // Opened as it is and emptied only once it is known to be neither the program nor the other
  // listing, which a link may make it. O_NONBLOCK keeps the open of a FIFO without a reader from
  // waiting for one.
  Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
  if (!file.isOpen()) {
    const int error = errno;
    if (error == ENXIO && isFifo(name)) throw RunError("Path/File access error", FaultSite::kOpenListing);
    failCreate(error);
  }
  const int fd = file.get();
  struct stat status {};
  if (::fstat(fd, &status) != 0) failCreate(errno);
  const bool regular = S_ISREG(status.st_mode);
  // A FIFO, a socket or a terminal would take the listing away, or mix it into what is on the screen.
  if (!regular && !(S_ISCHR(status.st_mode) && ::isatty(fd) == 0))
    throw RunError("Path/File access error", FaultSite::kOpenListing);
  const FileIdentity identity = identityOf(status);
  if (taken_.contains(identity)) throw RunError("Path/File access error", FaultSite::kOpenListing);
  if (regular) {
    // A regular file pays no heed to O_NONBLOCK; a device has nothing to empty.
    if (::ftruncate(fd, 0) != 0) failCreate(errno);
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) failCreate(errno);
  }
  taken_.add(identity);
  return file;
}

void PosixFileSystem::awaitProgramBytes(int fd) const {
  if (signals_ == nullptr) return;
  constexpr char kCtrlC = 0x03;
  constexpr char kEsc = 0x1b;
  bool watchKeys = keyboard_ >= 0;
  // Each pass ends the wait, drops keys typed, or waits again after a signal that leaves the run be.
  for (;;) {
    if (signals_->pending()) throw ReadInterrupted{};
    pollfd ready[2] = {{fd, POLLIN, 0}, {keyboard_, POLLIN, 0}};
    const int count = signals_->poll(ready, watchKeys ? 2 : 1, -1);
    if (count < 0 && errno == EINTR) continue;
    // Ready, ended, or failed: the read tells which.
    if (count < 0 || ready[0].revents != 0) return;
    if (count == 0 || !watchKeys || ready[1].revents == 0) continue;
    char keys[64];
    const ssize_t got = (ready[1].revents & POLLIN) != 0 ? ::read(keyboard_, keys, sizeof keys) : 0;
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      watchKeys = false;
    } else if (std::memchr(keys, kCtrlC, static_cast<std::size_t>(got)) != nullptr ||
               std::memchr(keys, kEsc, static_cast<std::size_t>(got)) != nullptr) {
      throw ReadInterrupted{};
    }
  }
}

void PosixFileSystem::neverWrite(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) taken_.addForGood(identityOf(status));
}

}  // namespace lumvane
