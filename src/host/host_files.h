/// The host's own file system, for the tools that need nothing else of the platform layer.
#pragma once

#include <memory>

#include "io/file_system.h"

namespace lumvane {

/// The file system of the host that the build is for: POSIX calls, or the Win32 ones.
std::unique_ptr<FileSystem> hostFileSystem();

/// Standard input and output passed through byte for byte, as a program file needs: Windows
/// otherwise turns each LF written into CR LF and stops reading at Ctrl+Z.
void useBinaryStandardStreams();

}  // namespace lumvane
