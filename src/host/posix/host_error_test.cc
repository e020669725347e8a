/*
 * Checks the POSIX error messages and the wildcard test, each from a table of inputs and expected
 * answers. A loop takes the rows one by one with EXPECT_EQ, so a row that fails does not keep the
 * later ones from being checked. No file is touched: the errno values are handed in as plain
 * numbers, so errors that are hard to provoke, such as a full disk, are covered too.
 */
#include "host/host_error.h"
#include "testing/file_access_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace lumvane {

namespace {

struct MappingCase {
  int error;
  FileAccess access;
  const char* message;
};

// An error has a row for more than one access where its message turns on what was being done:
// ENOSPC gives "Disk full" for kWrite and kClose, but "Too many files" for kOpenWrite.
TEST(HostError, HostErrorsMapToTheReportMessages) {
  const MappingCase cases[] = {
      // A missing file where the folder exists; a missing folder when creating a listing.
      {ENOENT, FileAccess::kOpenRead, "File not found"},
      {ENOENT, FileAccess::kOpenWrite, "Path not found"},
      {ENOTDIR, FileAccess::kOpenRead, "Path not found"},
      {ENOTDIR, FileAccess::kOpenWrite, "Path not found"},
      {EISDIR, FileAccess::kOpenRead, "Path/File access error"},
      {EISDIR, FileAccess::kOpenWrite, "Path/File access error"},
      {EACCES, FileAccess::kOpenRead, "Path/File access error"},
      {EACCES, FileAccess::kOpenWrite, "Path/File access error"},
      {EROFS, FileAccess::kOpenWrite, "Permission denied"},
      {EMFILE, FileAccess::kOpenRead, "Too many files"},
      {EMFILE, FileAccess::kOpenWrite, "Too many files"},
      {ENFILE, FileAccess::kOpenWrite, "Too many files"},
      // No room: for the bytes when writing or closing, for a new folder entry when creating.
      {ENOSPC, FileAccess::kWrite, "Disk full"},
      {EDQUOT, FileAccess::kWrite, "Disk full"},
      {ENOSPC, FileAccess::kClose, "Disk full"},
      {EDQUOT, FileAccess::kClose, "Disk full"},
      {EFBIG, FileAccess::kWrite, "Disk full"},
      {ENOSPC, FileAccess::kOpenWrite, "Too many files"},
      {EDQUOT, FileAccess::kOpenWrite, "Too many files"},
      {EIO, FileAccess::kOpenRead, "Device I/O error"},
      {EIO, FileAccess::kRead, "Device I/O error"},
      {EIO, FileAccess::kWrite, "Device I/O error"},
      {EIO, FileAccess::kClose, "Device I/O error"},
      {ENOMEDIUM, FileAccess::kOpenRead, "Disk not ready"},
      {EMEDIUMTYPE, FileAccess::kOpenRead, "Disk-media error"},
      {ENXIO, FileAccess::kOpenWrite, "Device unavailable"},
      {ENODEV, FileAccess::kOpenRead, "Device unavailable"},
      {ENAMETOOLONG, FileAccess::kOpenWrite, "Bad file name"},
      // Errors no row names: a refusal to open, a failure of the device otherwise.
      {EPIPE, FileAccess::kOpenWrite, "Path/File access error"},
      {EBADF, FileAccess::kOpenRead, "Path/File access error"},
      {EPIPE, FileAccess::kWrite, "Device I/O error"},
      {EBADF, FileAccess::kRead, "Device I/O error"},
      {EBADF, FileAccess::kClose, "Device I/O error"},
  };
  for (const MappingCase& c : cases) {
    // The result is a std::string, so the texts are compared, not the pointers. The error and the
    // access are added because a failure would otherwise not tell which row it came from.
    EXPECT_EQ(hostErrorMessage(c.error, c.access), c.message)
        << std::strerror(c.error) << ", " << accessName(c.access);
  }
}

TEST(HostError, WildcardsAreStarAndQuestionMark) {
  struct Case {
    const char* name;
    bool wildcard;
  };
  const Case cases[] = {
      {"game.prg", false}, {"", false},        {"dir/sub/x.prg", false}, {"a b,c\"[d].prg", false},
      {"*.prg", true},     {"gam?.prg", true}, {"dir*/x.prg", true},     {"x.prg?", true},
  };
  for (const Case& c : cases) EXPECT_EQ(hasWildcard(c.name), c.wildcard) << c.name;
}

}  // namespace

}  // namespace lumvane
