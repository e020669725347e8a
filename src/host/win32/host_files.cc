#include "host/host_files.h"

#include "host/win32/win32_file_system.h"

namespace lumvane {

std::unique_ptr<FileSystem> hostFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace lumvane
