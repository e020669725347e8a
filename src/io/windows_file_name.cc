#include "io/windows_file_name.h"

#include "text/ascii_case.h"
#include "text/utf16_text.h"

namespace lumvane {

namespace {

// The device names, upper-cased; COM and LPT also take the superscript digits one to three.
constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};
constexpr std::string_view kSuperscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasDrive(std::string_view name) { return name.size() >= 2 && name[1] == ':' && isDriveLetter(name[0]); }

}  // namespace

bool namesReservedDevice(std::string_view name) {
  if (hasDrive(name)) name.remove_prefix(2);
  const std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  // Windows takes "nul.txt" and "con .htm" for the devices too: what counts is the part before the
  // first dot (or colon), less trailing blanks.
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (std::string_view device : kDevices) {
    if (sameIgnoringCase(name, device)) return true;
  }
  if (name.size() < 4) return false;
  for (std::string_view device : kNumberedDevices) {
    if (!sameIgnoringCase(name.substr(0, 3), device)) continue;
    const std::string_view number = name.substr(3);
    if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
    for (std::string_view superscript : kSuperscripts) {
      if (number == superscript) return true;
    }
  }
  return false;
}

std::optional<std::u16string> windowsFileName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  const std::size_t colon = name.find(':', hasDrive(name) ? 2 : 0);
  if (colon != std::string_view::npos) return std::nullopt;
  if (namesReservedDevice(name)) return std::nullopt;
  return utf8ToUtf16(name);
}

}  // namespace lumvane
