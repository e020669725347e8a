/*
 * Makes a new Win32FileSystem, which the caller owns as a FileSystem.
 */
#include "platform/host_files.h"

#include "platform/win32_file_system.h"

std::unique_ptr<FileSystem> hostFileSystem() { return std::make_unique<Win32FileSystem>(); }
