/// The one failure that ends a run: a console or file operation that did not work, with its message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumvane {

/// Where in the program a failure happened, shown by the fatal error report as "SSSS:OOOO".
enum class FaultSite : std::uint32_t {
  kConsoleSetup = 0x0BA4'0012,
  kConsoleInput = 0x0BA4'01C6,
  kConsoleOutput = 0x0BA4'0230,
  kOpenProgram = 0x0C31'0044,
  kReadProgram = 0x0C31'00F8,
  kOpenListing = 0x0C31'0172,
  kWriteListing = 0x0C31'02B6,
  kCloseListing = 0x0C31'0318,
  kOutOfMemory = 0x0D02'0020,
};

/// The message of a program file that no file has: the one failure after which a reader of a program
/// tries its next name.
inline constexpr std::string_view kFileNotFound = "File not found";

class RunError : public std::runtime_error {
 public:
  RunError(const std::string& message, FaultSite site) : std::runtime_error(message), site_(site) {}

  FaultSite site() const noexcept { return site_; }

 private:
  FaultSite site_;
};

}  // namespace lumvane
