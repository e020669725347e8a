#include "platform/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/host_error.h"
#include "run_error.h"
#include "platform/win32_handle_io.h"
#include "platform/windows_file_name.h"

namespace {

constexpr std::size_t kLargestRead = 1u << 30;

int lastError() { return static_cast<int>(::GetLastError()); }

std::wstring wideName(const std::string& name, FaultSite site) {
  if (hasWildcard(name)) throw RunError("Bad file name", site);
  const std::optional<std::u16string> converted = windowsFileName(name);
  if (!converted) throw RunError("Bad file name", site);
  return std::wstring(converted->begin(), converted->end());
}

// Closes the handle however the read ends.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() noexcept { ::CloseHandle(handle_); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class Win32ListingFile : public ListingFile {
 public:
  explicit Win32ListingFile(const std::string& name) {
    const std::wstring wide = wideName(name, FaultSite::kOpenListing);
    // Others may read the listing while it is written, as a viewer does.
    handle_ = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      throw RunError(hostErrorMessage(lastError(), FileAccess::kOpenWrite), FaultSite::kOpenListing);
    }
  }
  ~Win32ListingFile() noexcept override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Win32ListingFile(const Win32ListingFile&) = delete;
  Win32ListingFile& operator=(const Win32ListingFile&) = delete;

  void writeBytes(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) throw RunError("Device I/O error", FaultSite::kWriteListing);
    writeAll(handle_, bytes, FaultSite::kWriteListing);
  }

  void close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    if (!::CloseHandle(handle)) {
      throw RunError(hostErrorMessage(lastError(), FileAccess::kClose), FaultSite::kCloseListing);
    }
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::string Win32FileSystem::readProgram(const std::string& name, std::size_t limit) {
  const std::wstring wide = wideName(name, FaultSite::kOpenProgram);
  // The program is shared with every other reader and writer: lumvane only looks at it. Windows
  // itself tells a missing file (File not found) from a missing folder (Path not found), and a
  // folder is refused as access denied (Path/File access error), as on POSIX hosts.
  const HANDLE opened = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    throw RunError(hostErrorMessage(lastError(), FileAccess::kOpenRead), FaultSite::kOpenProgram);
  }
  OwnedHandle file(opened);

  // A file on disk holds no more than its size, so its bytes alone are made room for.
  std::size_t wanted = limit;
  LARGE_INTEGER size{};
  if (::GetFileType(file.get()) == FILE_TYPE_DISK && ::GetFileSizeEx(file.get(), &size) && size.QuadPart >= 0 &&
      static_cast<unsigned long long>(size.QuadPart) < limit) {
    wanted = static_cast<std::size_t>(size.QuadPart);
  }
  std::string bytes(wanted, '\0');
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
  return bytes;
}

std::unique_ptr<ListingFile> Win32FileSystem::createListing(const std::string& name) {
  return std::make_unique<Win32ListingFile>(name);
}
