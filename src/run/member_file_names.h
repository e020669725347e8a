/// The listing files of a container's programs: each member's portable file name, and the member a name
/// picks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "decode/member_name.h"

namespace lumvane {

/// The name of each member's listing files before their extension, in the members' order: the text
/// in lower case, with / \ : * ? " < > |, control codes and trailing dots and blanks made "_", never
/// empty and never a Windows device's name, and "~2", "~3"... added where two members would share it.
std::vector<std::string> memberFileNames(const std::vector<MemberName>& members);

/// The member that `name` picks: the first whose text is `name`, else the one whose file name is
/// `name` (so "game~2" picks the second GAME), else the first whose text is `name` in another letter
/// case. Returns members.size() when none is.
std::size_t findMember(const std::vector<MemberName>& members, const std::vector<std::string>& fileNames,
                       std::string_view name);

}  // namespace lumvane
