#include "host/host_error.h"

#include <cerrno>

#include "run_error.h"

namespace lumvane {

namespace {

struct ErrorMessage {
  int error;
  const char* message;
};

// Errors whose message does not depend on what was being done.
constexpr ErrorMessage kMessages[] = {
    {ENOTDIR, "Path not found"},        {ELOOP, "Path not found"},         {EISDIR, "Path/File access error"},
    {EACCES, "Path/File access error"}, {EPERM, "Path/File access error"}, {EROFS, "Permission denied"},
    {ETXTBSY, "Permission denied"},     {EAGAIN, "Permission denied"},     {EMFILE, "Too many files"},
    {ENFILE, "Too many files"},         {ENAMETOOLONG, "Bad file name"},   {EINVAL, "Bad file name"},
    {ENOMEDIUM, "Disk not ready"},      {EMEDIUMTYPE, "Disk-media error"}, {ENXIO, "Device unavailable"},
    {ENODEV, "Device unavailable"},     {EIO, "Device I/O error"},
};

bool isOpen(FileAccess access) { return access == FileAccess::kOpenRead || access == FileAccess::kOpenWrite; }

}  // namespace

std::string hostErrorMessage(int error, FileAccess access) {
  if (error == ENOENT) return access == FileAccess::kOpenRead ? std::string(kFileNotFound) : "Path not found";
  if (error == ENOSPC || error == EDQUOT) {
    // No room for a new directory entry when opening; no room for the bytes when writing.
    return isOpen(access) ? "Too many files" : "Disk full";
  }
  if (error == EFBIG) return "Disk full";
  for (const ErrorMessage& entry : kMessages) {
    if (entry.error == error) return entry.message;
  }
  return isOpen(access) ? "Path/File access error" : "Device I/O error";
}

}  // namespace lumvane
