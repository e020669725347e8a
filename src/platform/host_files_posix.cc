/*
 * Makes a new PosixFileSystem, which the caller owns as a FileSystem.
 */
#include "platform/host_files.h"

#include "platform/posix_file_system.h"

std::unique_ptr<FileSystem> hostFileSystem() { return std::make_unique<PosixFileSystem>(); }
