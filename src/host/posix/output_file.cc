/*
 * Writes a listing through the descriptor it owns, reporting failures as RunError.
 */
#include "host/posix/output_file.h"

#include "host/posix/fd_io.h"

namespace lumvane {

void OutputFile::writeBytes(std::string_view bytes) {
  if (!file_.isOpen()) throw RunError("Device I/O error", FaultSite::kWriteListing);
  writeAll(file_.get(), bytes, FaultSite::kWriteListing);
}

void OutputFile::close() {
  // The descriptor is given up even when this fails, so closing again does nothing.
  const int error = file_.close();
  if (error != 0) throw RunError(hostErrorMessage(error, FileAccess::kClose), FaultSite::kCloseListing);
}

}  // namespace lumvane
