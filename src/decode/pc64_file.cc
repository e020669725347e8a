#include "decode/pc64_file.h"

namespace lumvane {

namespace {

constexpr std::string_view kSignature("C64File\0", 8);
constexpr std::size_t kNameOffset = 8;
constexpr std::size_t kNameSize = 16;

}  // namespace

bool Pc64File::hasSignature(std::string_view bytes) {
  return bytes.substr(0, kSignature.size()) == kSignature;
}

Pc64File::Pc64File(std::string_view bytes) : bytes_(bytes) {
  if (bytes.size() < kHeaderSize) {
    throwBadContainer("the PC64 header ends after " + std::to_string(bytes.size()) + " of its " +
                      std::to_string(kHeaderSize) + " bytes");
  }
  // The name is padded with zeros, or by some writers with shifted blanks as on a disk.
  std::string_view name = bytes.substr(kNameOffset, kNameSize);
  name = name.substr(0, name.find_first_of(std::string_view("\0\xA0", 2)));
  members_.push_back(MemberName::fromPetscii(name));
}

std::string Pc64File::program(std::size_t) const { return std::string(bytes_.substr(kHeaderSize)); }

}  // namespace lumvane
