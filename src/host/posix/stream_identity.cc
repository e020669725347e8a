/*
 * Compares descriptors by their fstat results, so paths play no part.
 */
#include "host/stream_identity.h"

#include <sys/stat.h>

namespace lumvane {

bool sameOpenFile(int first, int second) {
  struct stat a {};
  struct stat b {};
  if (::fstat(first, &a) != 0 || ::fstat(second, &b) != 0) return false;
  // Inode numbers are unique only within one device.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace lumvane
