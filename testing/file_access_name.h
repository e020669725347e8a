/// The name of a kind of file access, for the messages of failed checks.
#pragma once

#include "host/host_error.h"

namespace lumvane {

inline const char* accessName(FileAccess access) {
  switch (access) {
    case FileAccess::kOpenRead:
      return "open for reading";
    case FileAccess::kOpenWrite:
      return "open for writing";
    case FileAccess::kRead:
      return "read";
    case FileAccess::kWrite:
      return "write";
    case FileAccess::kClose:
      return "close";
  }
  return "?";
}

}  // namespace lumvane
