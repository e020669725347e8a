#include "decode/container_format.h"

#include "decode/disk_image.h"
#include "decode/pc64_file.h"
#include "decode/tape_archive.h"

namespace lumvane {

namespace {

// Views made once, rather than each measured with strlen on every look.
constexpr std::string_view kDiskImageExtensions[] = {".d64", ".d71", ".d81"};

bool endsWithInAnyCase(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = (end[i] >= 'A' && end[i] <= 'Z') ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != extension[i]) return false;
  }
  return true;
}

}  // namespace

ContainerFormat containerFormatOf(std::string_view fileName, std::string_view head) {
  if (Pc64File::hasSignature(head)) return ContainerFormat::kPc64File;
  if (TapeArchive::hasSignature(head) || endsWithInAnyCase(fileName, ".t64"))
    return ContainerFormat::kTapeArchive;
  for (const std::string_view extension : kDiskImageExtensions) {
    if (endsWithInAnyCase(fileName, extension)) return ContainerFormat::kDiskImage;
  }
  return ContainerFormat::kNone;
}

std::unique_ptr<Container> openContainer(ContainerFormat format, std::string_view bytes) {
  switch (format) {
    case ContainerFormat::kPc64File:
      return std::make_unique<Pc64File>(bytes);
    case ContainerFormat::kTapeArchive:
      return std::make_unique<TapeArchive>(bytes);
    case ContainerFormat::kDiskImage:
      return std::make_unique<DiskImage>(bytes);
    case ContainerFormat::kNone:
      break;
  }
  return nullptr;
}

}  // namespace lumvane
