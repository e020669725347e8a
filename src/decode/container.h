/// The programs kept in one container file, in the order of its directory, and each one's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "decode/member_name.h"

namespace lumvane {

class Container {
 public:
  virtual ~Container() = default;

  /// The names of its programs (PRG files), in directory order, their file names unique.
  const std::vector<MemberName>& members() const { return members_; }

  /// The program file of member `index`: its load address, then its bytes, as a .prg holds them.
  /// A member whose bytes cannot be found whole ends in RunError("Bad record number: ..."), naming it.
  virtual std::string program(std::size_t index) const = 0;

  /// The member that `name` picks: the first whose text is `name`, else the one whose file name is
  /// `name` (so "game~2" picks the second GAME), else the first whose text is `name` in another
  /// letter case. Returns members().size() when none is.
  std::size_t find(std::string_view name) const;

 protected:
  Container() = default;
  std::vector<MemberName> members_;
};

/// The error of a container that is damaged: one message, beginning as a bad read of a file does.
[[noreturn]] void throwBadContainer(const std::string& detail);

}  // namespace lumvane
