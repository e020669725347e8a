/// The programs kept in one container file, in the order of its directory, and each one's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "decode/member_name.h"

namespace lumvane {

class Container {
 public:
  virtual ~Container() = default;

  /// The names of its programs (PRG files), in directory order.
  const std::vector<MemberName>& members() const { return members_; }

  /// The program file of member `index`: its load address, then its bytes, as a .prg holds them.
  /// A member whose bytes cannot be found whole ends in RunError("Bad record number: ..."), naming it.
  virtual std::string program(std::size_t index) const = 0;

 protected:
  Container() = default;
  std::vector<MemberName> members_;
};

/// The error of a container that is damaged: one message, beginning as a bad read of a file does.
[[noreturn]] void throwBadContainer(const std::string& detail);

}  // namespace lumvane
