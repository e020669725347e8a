/// What a typed name becomes before it reaches the Windows file calls, kept portable so every host tests it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

/// `name` as the Windows file calls take it, in UTF-16, or nothing when it can name no file there:
/// its bytes are not UTF-8, its last part is a device's reserved name, or it holds a colon that does
/// not follow a drive letter (Windows would read it as a stream of another file). As for the C
/// library's calls on POSIX hosts, the name ends at its first NUL byte. Wildcards are the caller's to
/// refuse, as on every host.
std::optional<std::u16string> windowsFileName(std::string_view name);

/// True when the last part of `name`, less any extension and trailing blanks, is a name that Windows
/// keeps for a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, ...) in any letter case.
bool namesReservedDevice(std::string_view name);

}  // namespace lumvane
