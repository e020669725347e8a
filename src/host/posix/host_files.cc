/*
 * Supplies the POSIX file system.
 */
#include "host/host_files.h"

#include "host/posix/posix_file_system.h"

namespace lumvane {

std::unique_ptr<FileSystem> hostFileSystem() { return std::make_unique<PosixFileSystem>(); }

// POSIX streams translate no bytes, so nothing needs switching.
void useBinaryStandardStreams() {}

}  // namespace lumvane
