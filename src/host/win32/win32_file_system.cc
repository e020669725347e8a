#include "host/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "host/host_error.h"
#include "host/win32/owned_handle.h"
#include "host/win32/win32_handle_io.h"
#include "io/windows_file_name.h"
#include "run_error.h"

namespace lumvane {

namespace {

constexpr std::size_t kLargestRead = 1u << 30;

int lastError() { return static_cast<int>(::GetLastError()); }

std::wstring wideName(const std::string& name, FaultSite site) {
  if (hasWildcard(name)) throw RunError("Bad file name", site);
  const std::optional<std::u16string> converted = windowsFileName(name);
  if (!converted) throw RunError("Bad file name", site);
  return std::wstring(converted->begin(), converted->end());
}

// The identity of an open file, whatever name or link leads to it: its volume, then its 128-bit
// number where the file system has one (NTFS, ReFS), else the 64-bit index that every file system
// gives. False when Windows tells neither.
bool identityOf(HANDLE file, FileIdentity& identity) {
  constexpr std::size_t kVolume = sizeof(unsigned long long);
  FILE_ID_INFO id{};
  if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
    const unsigned long long volume = id.VolumeSerialNumber;
    static_assert(kVolume + sizeof id.FileId <= sizeof identity.bytes, "a volume and a 128-bit number");
    std::memcpy(identity.bytes, &volume, kVolume);
    std::memcpy(identity.bytes + kVolume, &id.FileId, sizeof id.FileId);
    return true;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) return false;
  const unsigned long long volume = information.dwVolumeSerialNumber;
  const unsigned long long index =
      (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  std::memcpy(identity.bytes, &volume, kVolume);
  std::memcpy(identity.bytes + kVolume, &index, sizeof index);
  return true;
}

class Win32ListingFile : public ListingFile {
 public:
  // Takes over `file`, open for writing.
  explicit Win32ListingFile(OwnedHandle file) noexcept : file_(std::move(file)) {}

  void writeBytes(std::string_view bytes) override {
    if (!file_.isOpen()) throw RunError("Device I/O error", FaultSite::kWriteListing);
    writeAll(file_.get(), bytes, FaultSite::kWriteListing);
  }

  void close() override {
    const DWORD error = file_.close();
    if (error != 0) {
      throw RunError(hostErrorMessage(static_cast<int>(error), FileAccess::kClose), FaultSite::kCloseListing);
    }
  }

 private:
  OwnedHandle file_;
};

[[noreturn]] void failCreate() {
  throw RunError(hostErrorMessage(lastError(), FileAccess::kOpenWrite), FaultSite::kOpenListing);
}

}  // namespace

void Win32FileSystem::readProgramInto(const std::string& name, std::size_t limit, std::string& bytes) {
  const std::wstring wide = wideName(name, FaultSite::kOpenProgram);
  // The program is shared with every other reader and writer: lumvane only looks at it. Windows
  // itself tells a missing file (File not found) from a missing folder (Path not found), and a
  // folder is refused as access denied (Path/File access error), as on POSIX hosts.
  const HANDLE opened =
      ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    throw RunError(hostErrorMessage(lastError(), FileAccess::kOpenRead), FaultSite::kOpenProgram);
  }
  const OwnedHandle file(opened);
  FileIdentity identity;
  if (identityOf(file.get(), identity)) taken_.add(identity);

  // A file on disk holds no more than its size, so its bytes alone are made room for.
  std::size_t wanted = limit;
  LARGE_INTEGER size{};
  if (::GetFileType(file.get()) == FILE_TYPE_DISK && ::GetFileSizeEx(file.get(), &size) &&
      size.QuadPart >= 0 && static_cast<unsigned long long>(size.QuadPart) < limit) {
    wanted = static_cast<std::size_t>(size.QuadPart);
  }
  // Emptied first, so that none of the bytes held before is copied on the way.
  bytes.clear();
  bytes.resize(wanted);
  std::size_t total = 0;
  // Bounded: every pass reads at least one byte or ends the loop.
  while (total < wanted) {
    DWORD got = 0;
    const auto chunk = static_cast<DWORD>(std::min(wanted - total, kLargestRead));
    if (!::ReadFile(file.get(), bytes.data() + total, chunk, &got, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) break;
      throw RunError(hostErrorMessage(static_cast<int>(error), FileAccess::kRead), FaultSite::kReadProgram);
    }
    if (got == 0) break;
    total += got;
  }
  bytes.resize(total);
}

std::unique_ptr<ListingFile> Win32FileSystem::createListing(const std::string& name) {
  const std::wstring wide = wideName(name, FaultSite::kOpenListing);
  // Opened as it is and emptied only once it is known to be neither the program nor the other
  // listing, which a link may make it. Others may read and write it meanwhile, as on POSIX hosts,
  // so that the other listing reached through a link is found as itself, not as a locked file.
  const HANDLE opened = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) failCreate();
  auto listing = std::make_unique<Win32ListingFile>(OwnedHandle(opened));
  FileIdentity identity;
  const bool identified = identityOf(opened, identity);
  if (identified && taken_.contains(identity))
    throw RunError("Path/File access error", FaultSite::kOpenListing);
  // A device has nothing to empty.
  if (::GetFileType(opened) == FILE_TYPE_DISK && !::SetEndOfFile(opened)) failCreate();
  if (identified) taken_.add(identity);
  return listing;
}

void Win32FileSystem::neverWrite(HANDLE handle) {
  FileIdentity identity;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK &&
      identityOf(handle, identity)) {
    taken_.addForGood(identity);
  }
}

}  // namespace lumvane
