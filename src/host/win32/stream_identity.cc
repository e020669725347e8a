#include "host/stream_identity.h"

#include <io.h>
#include <windows.h>

#include <cstring>

namespace lumvane {

namespace {

// Windows 10 tells whether two handles lead to one object; it is looked up, not linked, so that an
// older Windows or wine without it still starts the program.
bool sameObject(HANDLE a, HANDLE b) {
  using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
  const HMODULE kernel = ::GetModuleHandleW(L"kernelbase.dll");
  const FARPROC found = kernel != nullptr ? ::GetProcAddress(kernel, "CompareObjectHandles") : nullptr;
  if (found == nullptr) return false;
  Compare compare = nullptr;
  std::memcpy(&compare, &found, sizeof compare);
  return compare(a, b) != 0;
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool sameOpenFile(int first, int second) {
  const auto a = reinterpret_cast<HANDLE>(::_get_osfhandle(first));
  const auto b = reinterpret_cast<HANDLE>(::_get_osfhandle(second));
  if (a == INVALID_HANDLE_VALUE || b == INVALID_HANDLE_VALUE || a == nullptr || b == nullptr) return false;
  if (a == b || sameObject(a, b)) return true;
  // A process has one console, whichever of its handles shows it.
  if (isConsole(a) || isConsole(b)) return isConsole(a) && isConsole(b);
  // Two handles of their own on one file or pipe, as a shell's "2>&1" gives when wine starts a
  // program; the file system knows each by its volume and file number.
  FILE_ID_INFO idA{};
  FILE_ID_INFO idB{};
  if (!::GetFileInformationByHandleEx(a, FileIdInfo, &idA, sizeof idA) ||
      !::GetFileInformationByHandleEx(b, FileIdInfo, &idB, sizeof idB)) {
    return false;
  }
  return idA.VolumeSerialNumber == idB.VolumeSerialNumber &&
         std::memcmp(&idA.FileId, &idB.FileId, sizeof idA.FileId) == 0;
}

}  // namespace lumvane
