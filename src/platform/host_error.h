/// Turns a host error number into the message the fatal error report shows.
#pragma once

#include <string>

enum class FileAccess { kOpenRead, kOpenWrite, kRead, kWrite, kClose };

/// The message for `error` (an errno value) met while doing `access` to a file.
std::string hostErrorMessage(int error, FileAccess access);

/// True when `name` holds a wildcard character, which no file name may hold.
bool hasWildcard(const std::string& name);
