#include "decode/container.h"

#include "run_error.h"

namespace lumvane {

namespace {

char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerCase(a[i]) != lowerCase(b[i])) return false;
  }
  return true;
}

}  // namespace

std::size_t Container::find(std::string_view name) const {
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].text == name) return i;
  }
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].fileName == name) return i;
  }
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (sameLetters(members_[i].text, name)) return i;
  }
  return members_.size();
}

void throwBadContainer(const std::string& detail) {
  throw RunError("Bad record number: " + detail, FaultSite::kReadProgram);
}

}  // namespace lumvane
