#include "run/member_file_names.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "io/windows_file_name.h"
#include "text/ascii_case.h"

namespace lumvane {

namespace {

bool isRefusedInFileNames(char c) {
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

std::string fileNameOf(std::string_view petscii) {
  std::string name;
  std::string piece;
  for (const char byte : petscii) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (isPetsciiControl(code)) {
      name += '_';
      continue;
    }
    piece.clear();
    appendPetsciiText(piece, code);
    for (const char c : piece) name += isRefusedInFileNames(c) ? '_' : lowerAscii(c);
  }
  // Windows drops a name's trailing dots and blanks, which would make "game." and "game" one file.
  for (std::size_t end = name.size(); end > 0 && (name[end - 1] == '.' || name[end - 1] == ' '); --end) {
    name[end - 1] = '_';
  }
  // ".txt" alone would be a hidden file, and "con.txt" is the console on Windows.
  if (name.empty() || namesReservedDevice(name)) name.insert(0, 1, '_');
  return name;
}

}  // namespace

std::vector<std::string> memberFileNames(const std::vector<MemberName>& members) {
  std::vector<std::string> names;
  names.reserve(members.size());
  std::unordered_set<std::string> taken;
  // The next suffix to try for each name that repeats, so that many equal names take linear time.
  std::unordered_map<std::string, std::size_t> nextNumber;
  for (const MemberName& member : members) {
    std::string name = fileNameOf(member.petscii);
    if (!taken.insert(name).second) {
      std::size_t& number = nextNumber.try_emplace(name, 2).first->second;
      // Fewer than members.size() names are taken, so a free one comes within that many tries.
      for (;; ++number) {
        std::string candidate = name + "~" + std::to_string(number);
        if (taken.insert(candidate).second) {
          name = std::move(candidate);
          ++number;
          break;
        }
      }
    }
    names.push_back(std::move(name));
  }
  return names;
}

std::size_t findMember(const std::vector<MemberName>& members, const std::vector<std::string>& fileNames,
                       std::string_view name) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].text == name) return i;
  }
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    if (fileNames[i] == name) return i;
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (sameIgnoringCase(members[i].text, name)) return i;
  }
  return members.size();
}

}  // namespace lumvane
