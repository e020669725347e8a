/// Turns a host error number into the message the fatal error report shows.
#pragma once

#include <string>

namespace lumvane {

enum class FileAccess { kOpenRead, kOpenWrite, kRead, kWrite, kClose };

/// The message for `error` met while doing `access` to a file: an errno value on POSIX hosts, a
/// GetLastError code on Windows.
std::string hostErrorMessage(int error, FileAccess access);

/// True when `name` holds a wildcard character, which no file name may hold on any host.
inline bool hasWildcard(const std::string& name) {
  // A plain loop: find_first_of looks up each byte in the set with a call of its own.
  for (const char c : name) {
    if (c == '*' || c == '?') return true;
  }
  return false;
}

}  // namespace lumvane
