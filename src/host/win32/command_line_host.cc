#include "host/command_line_host.h"

#include <io.h>
#include <windows.h>

// After windows.h, whose types it uses.
#include <shellapi.h>

#include <algorithm>
#include <optional>

#include "text/utf16_text.h"

namespace lumvane {

namespace {

// A wide text from Windows in UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf8Of(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(size - 1));
  return bytes;
}

// The files that `pattern`'s last part matches, each with the folder part as typed before it; none
// when nothing matches. Folders are not programs and are left out.
std::vector<std::string> matchesOf(const std::string& pattern) {
  std::vector<std::string> names;
  const std::optional<std::u16string> wide = utf8ToUtf16(pattern);
  if (!wide) return names;
  const std::size_t cut = pattern.find_last_of("/\\:");
  const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(reinterpret_cast<const wchar_t*>(wide->c_str()), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    names.push_back(folder + utf8Of(found.cFileName));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

bool hasWildcardInLastPart(const std::string& argument) {
  const std::size_t cut = argument.find_last_of("/\\:");
  const std::size_t wildcard = argument.find_first_of("*?", cut == std::string::npos ? 0 : cut + 1);
  return wildcard != std::string::npos;
}

}  // namespace

std::vector<std::string> programArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    std::string argument = utf8Of(wide[i]);
    // An option is never a pattern; a pattern that matches nothing is left for the run to refuse.
    if (argument.empty() || argument[0] == '-' || !hasWildcardInLastPart(argument)) {
      arguments.push_back(std::move(argument));
      continue;
    }
    std::vector<std::string> matches = matchesOf(argument);
    if (matches.empty()) {
      arguments.push_back(std::move(argument));
    } else {
      arguments.insert(arguments.end(), matches.begin(), matches.end());
    }
  }
  ::LocalFree(wide);
  return arguments;
}

bool isTerminal(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) != 0;
}

int terminalColumns(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(handle, &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// A write to a pipe whose reader has gone fails, and the run reports it.
void endQuietlyWhenOutputCloses() {}

}  // namespace lumvane
