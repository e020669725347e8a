#include "decode/member_name.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "io/windows_file_name.h"

namespace lumvane {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// PETSCII's cursor, colour and other codes that print nothing.
bool isControl(std::uint8_t code) { return code < 0x20 || (code >= 0x80 && code < 0xA0); }

void appendText(std::string& text, std::uint8_t code) {
  if (code >= 0x41 && code <= 0x5A) {
    text += static_cast<char>(code - 0x41 + 'a');
  } else if ((code >= 0xC1 && code <= 0xDA) || (code >= 0x61 && code <= 0x7A)) {
    text += static_cast<char>((code & 0x1F) - 1 + 'A');
  } else if (code >= 0x20 && code <= 0x5F) {
    // The pound sign and the two arrows sit where ASCII has "\", "^" and "_".
    text += static_cast<char>(code);
  } else {
    text += "{$";
    text += kHexDigits[code >> 4];
    text += kHexDigits[code & 0x0F];
    text += '}';
  }
}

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
    if (isControl(code)) {
      name += '_';
      continue;
    }
    piece.clear();
    appendText(piece, code);
    for (const char c : piece) {
      if (isRefusedInFileNames(c)) {
        name += '_';
      } else {
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      }
    }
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

MemberName MemberName::fromPetscii(std::string_view petscii) {
  MemberName name;
  name.petscii = std::string(petscii);
  for (const char byte : petscii) appendText(name.text, static_cast<std::uint8_t>(byte));
  name.fileName = fileNameOf(petscii);
  return name;
}

void makeFileNamesUnique(std::vector<MemberName>& names) {
  std::unordered_set<std::string> taken;
  // The next suffix to try for each name that repeats, so that many equal names take linear time.
  std::unordered_map<std::string, std::size_t> nextNumber;
  for (MemberName& name : names) {
    if (taken.insert(name.fileName).second) continue;
    std::size_t& number = nextNumber.try_emplace(name.fileName, 2).first->second;
    // Fewer than names.size() names are taken, so a free one comes within that many tries.
    for (;; ++number) {
      std::string candidate = name.fileName + "~" + std::to_string(number);
      if (taken.insert(candidate).second) {
        name.fileName = std::move(candidate);
        ++number;
        break;
      }
    }
  }
}

}  // namespace lumvane
