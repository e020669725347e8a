#include "host/host_error.h"

#include <windows.h>

#include "run_error.h"

namespace lumvane {

namespace {

// What a Windows error means to the report, by what was being done: opening a file to read it,
// opening one to write it, or reading, writing or closing a file already open. The messages are
// those that the POSIX counterpart of each error gives.
struct ErrorMessages {
  DWORD error;
  const char* openingToRead;
  const char* openingToWrite;
  const char* inUse;
};

constexpr ErrorMessages kMessages[] = {
    {ERROR_FILE_NOT_FOUND, kFileNotFound.data(), "Path not found", "Path not found"},
    {ERROR_PATH_NOT_FOUND, "Path not found", "Path not found", "Path not found"},
    {ERROR_ACCESS_DENIED, "Path/File access error", "Path/File access error", "Path/File access error"},
    {ERROR_INVALID_NAME, "Bad file name", "Bad file name", "Bad file name"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files", "Too many files", "Too many files"},
    // No room for a new folder entry when opening; no room for the bytes when writing.
    {ERROR_DISK_FULL, "Too many files", "Too many files", "Disk full"},
    {ERROR_HANDLE_DISK_FULL, "Too many files", "Too many files", "Disk full"},
    // A file that another program holds locked is the most common failure on Windows.
    {ERROR_SHARING_VIOLATION, "Permission denied", "Permission denied", "Permission denied"},
    {ERROR_LOCK_VIOLATION, "Permission denied", "Permission denied", "Permission denied"},
    {ERROR_WRITE_PROTECT, "Permission denied", "Permission denied", "Permission denied"},
    {ERROR_NOT_READY, "Disk not ready", "Disk not ready", "Disk not ready"},
    {ERROR_UNRECOGNIZED_MEDIA, "Disk-media error", "Disk-media error", "Disk-media error"},
    {ERROR_DEV_NOT_EXIST, "Device unavailable", "Device unavailable", "Device unavailable"},
    {ERROR_BAD_UNIT, "Device unavailable", "Device unavailable", "Device unavailable"},
    {ERROR_WRITE_FAULT, "Device fault", "Device fault", "Device fault"},
    // Further errors with a POSIX counterpart: a file where a folder was named (ENOTDIR), a link
    // that leads round in a circle (ELOOP), a name too long (ENAMETOOLONG), no medium (ENOMEDIUM),
    // a file past the largest size (EFBIG), and failures of the device itself (EIO).
    {ERROR_DIRECTORY, "Path not found", "Path not found", "Path not found"},
    {ERROR_INVALID_DRIVE, "Path not found", "Path not found", "Path not found"},
    {ERROR_BAD_NETPATH, "Path not found", "Path not found", "Path not found"},
    {ERROR_CANT_RESOLVE_FILENAME, "Path not found", "Path not found", "Path not found"},
    {ERROR_FILENAME_EXCED_RANGE, "Bad file name", "Bad file name", "Bad file name"},
    {ERROR_NO_MEDIA_IN_DRIVE, "Disk not ready", "Disk not ready", "Disk not ready"},
    {ERROR_FILE_TOO_LARGE, "Disk full", "Disk full", "Disk full"},
    {ERROR_CRC, "Device I/O error", "Device I/O error", "Device I/O error"},
    {ERROR_READ_FAULT, "Device I/O error", "Device I/O error", "Device I/O error"},
    {ERROR_GEN_FAILURE, "Device I/O error", "Device I/O error", "Device I/O error"},
    {ERROR_IO_DEVICE, "Device I/O error", "Device I/O error", "Device I/O error"},
};

}  // namespace

std::string hostErrorMessage(int error, FileAccess access) {
  for (const ErrorMessages& entry : kMessages) {
    if (entry.error != static_cast<DWORD>(error)) continue;
    if (access == FileAccess::kOpenRead) return entry.openingToRead;
    if (access == FileAccess::kOpenWrite) return entry.openingToWrite;
    return entry.inUse;
  }
  return access == FileAccess::kOpenRead || access == FileAccess::kOpenWrite ? "Path/File access error"
                                                                             : "Device I/O error";
}

}  // namespace lumvane
