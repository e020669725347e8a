#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/host_error.h"
#include "testing/file_access_name.h"

namespace lumvane {

namespace {

constexpr FileAccess kEveryAccess[] = {FileAccess::kOpenRead, FileAccess::kOpenWrite, FileAccess::kRead,
                                       FileAccess::kWrite, FileAccess::kClose};

bool isOpen(FileAccess access) { return access == FileAccess::kOpenRead || access == FileAccess::kOpenWrite; }

std::string messageOf(DWORD error, FileAccess access) {
  return hostErrorMessage(static_cast<int>(error), access);
}

TEST(HostErrorWin32, ErrorsWhoseMessageIsTheSameWhateverWasBeingDone) {
  struct Case {
    DWORD error;
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND", "Path not found"},
      {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED", "Path/File access error"},
      {ERROR_INVALID_NAME, "ERROR_INVALID_NAME", "Bad file name"},
      {ERROR_TOO_MANY_OPEN_FILES, "ERROR_TOO_MANY_OPEN_FILES", "Too many files"},
      // Another program holds the file locked, or the medium is write-protected.
      {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION", "Permission denied"},
      {ERROR_LOCK_VIOLATION, "ERROR_LOCK_VIOLATION", "Permission denied"},
      {ERROR_WRITE_PROTECT, "ERROR_WRITE_PROTECT", "Permission denied"},
      // What the drive reports.
      {ERROR_NOT_READY, "ERROR_NOT_READY", "Disk not ready"},
      {ERROR_UNRECOGNIZED_MEDIA, "ERROR_UNRECOGNIZED_MEDIA", "Disk-media error"},
      {ERROR_DEV_NOT_EXIST, "ERROR_DEV_NOT_EXIST", "Device unavailable"},
      {ERROR_BAD_UNIT, "ERROR_BAD_UNIT", "Device unavailable"},
      {ERROR_WRITE_FAULT, "ERROR_WRITE_FAULT", "Device fault"},
      // The counterparts of ENOTDIR, ELOOP, ENAMETOOLONG, ENOMEDIUM, EFBIG and EIO.
      {ERROR_DIRECTORY, "ERROR_DIRECTORY", "Path not found"},
      {ERROR_INVALID_DRIVE, "ERROR_INVALID_DRIVE", "Path not found"},
      {ERROR_BAD_NETPATH, "ERROR_BAD_NETPATH", "Path not found"},
      {ERROR_CANT_RESOLVE_FILENAME, "ERROR_CANT_RESOLVE_FILENAME", "Path not found"},
      {ERROR_FILENAME_EXCED_RANGE, "ERROR_FILENAME_EXCED_RANGE", "Bad file name"},
      {ERROR_NO_MEDIA_IN_DRIVE, "ERROR_NO_MEDIA_IN_DRIVE", "Disk not ready"},
      {ERROR_FILE_TOO_LARGE, "ERROR_FILE_TOO_LARGE", "Disk full"},
      {ERROR_CRC, "ERROR_CRC", "Device I/O error"},
      {ERROR_READ_FAULT, "ERROR_READ_FAULT", "Device I/O error"},
      {ERROR_GEN_FAILURE, "ERROR_GEN_FAILURE", "Device I/O error"},
      {ERROR_IO_DEVICE, "ERROR_IO_DEVICE", "Device I/O error"},
  };
  for (const Case& c : cases) {
    for (const FileAccess access : kEveryAccess) {
      EXPECT_EQ(messageOf(c.error, access), c.message) << c.name << ", " << accessName(access);
    }
  }
}

TEST(HostErrorWin32, ErrorsWhoseMessageDependsOnWhatWasBeingDone) {
  for (const FileAccess access : kEveryAccess) {
    // A missing file is "File not found" only for the program; a listing's is a missing folder.
    EXPECT_EQ(messageOf(ERROR_FILE_NOT_FOUND, access),
              access == FileAccess::kOpenRead ? "File not found" : "Path not found")
        << accessName(access);
    // No room for a new folder entry when opening; no room for the bytes when writing or closing.
    for (const DWORD full :
         {static_cast<DWORD>(ERROR_DISK_FULL), static_cast<DWORD>(ERROR_HANDLE_DISK_FULL)}) {
      EXPECT_EQ(messageOf(full, access), isOpen(access) ? "Too many files" : "Disk full")
          << full << ", " << accessName(access);
    }
    // Errors that no row names: a refusal to open, a failure of the device otherwise.
    for (const DWORD other : {static_cast<DWORD>(ERROR_BROKEN_PIPE), static_cast<DWORD>(ERROR_NO_DATA),
                              static_cast<DWORD>(ERROR_INVALID_HANDLE),
                              static_cast<DWORD>(ERROR_NOT_SUPPORTED), static_cast<DWORD>(0xFFFF)}) {
      EXPECT_EQ(messageOf(other, access), isOpen(access) ? "Path/File access error" : "Device I/O error")
          << other << ", " << accessName(access);
    }
  }
}

}  // namespace

}  // namespace lumvane
