/*
 * Supplies the Win32 file system and makes standard input and output byte-exact.
 */
#include "host/host_files.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host/win32/win32_file_system.h"

namespace lumvane {

std::unique_ptr<FileSystem> hostFileSystem() { return std::make_unique<Win32FileSystem>(); }

void useBinaryStandardStreams() {
  // Text mode would write \n as \r\n and end input at Ctrl+Z.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace lumvane
