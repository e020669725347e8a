#include "host/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/host_error.h"
#include "host/posix/output_file.h"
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
  throw RunError("File not found", FaultSite::kOpenProgram);
}

// Closes the descriptor however the read ends.
class ReadDescriptor {
 public:
  explicit ReadDescriptor(int fd) : fd_(fd) {}
  ~ReadDescriptor() noexcept { ::close(fd_); }
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string PosixFileSystem::readProgram(const std::string& name, std::size_t limit) {
  if (hasWildcard(name)) throw RunError("Bad file name", FaultSite::kOpenProgram);
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) failMissing(name);
    failOpen(errno);
  }
  ReadDescriptor file(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) failOpen(errno);
  if (S_ISDIR(status.st_mode)) failOpen(EISDIR);
  known_.push_back(Identity{status.st_dev, status.st_ino});
  if (!S_ISREG(status.st_mode)) ::fcntl(fd, F_SETFL, O_RDONLY);

  // A regular file holds no more than fstat says, so its bytes alone are made room for: zeroing the
  // whole limit would cost more than reading a typical program.
  const bool regular = S_ISREG(status.st_mode);
  const auto fileSize = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0);
  const std::size_t wanted = regular && fileSize < limit ? fileSize : limit;
  std::string bytes(wanted, '\0');
  std::size_t total = 0;
  while (total < wanted) {
    const ssize_t got = ::read(fd, bytes.data() + total, wanted - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      throw RunError(hostErrorMessage(errno, FileAccess::kRead), FaultSite::kReadProgram);
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  bytes.resize(total);
  return bytes;
}

std::unique_ptr<ListingFile> PosixFileSystem::createListing(const std::string& name) {
  if (hasWildcard(name)) throw RunError("Bad file name", FaultSite::kOpenListing);
  // Opened as it is and emptied only once it is known to be neither the program nor the other
  // listing, which a link may make it.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) failCreate(errno);
  OutputFile listing(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) failCreate(errno);
  const Identity file{status.st_dev, status.st_ino};
  if (isKnown(file)) throw RunError("Path/File access error", FaultSite::kOpenListing);
  // A device or a FIFO has nothing to empty, and refuses to be truncated.
  if (S_ISREG(status.st_mode) && ::ftruncate(fd, 0) != 0) failCreate(errno);
  known_.push_back(file);
  return std::make_unique<OutputFile>(std::move(listing));
}

bool PosixFileSystem::isKnown(const Identity& file) const {
  for (const Identity& known : known_) {
    if (known.device == file.device && known.inode == file.inode) return true;
  }
  return false;
}

}  // namespace lumvane
