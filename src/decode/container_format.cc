#include "decode/container_format.h"

#include "decode/disk_image.h"
#include "decode/pc64_file.h"
#include "decode/tape_archive.h"

namespace lumvane {

namespace {

constexpr char kSignatureStart = 'C';
constexpr std::size_t kExtensionSize = 4;
constexpr std::string_view kTapeArchiveExtension = ".t64";
constexpr std::string_view kDiskImageExtensions[] = {".d64", ".d71", ".d81"};

// The name's last four bytes in lower case, which every extension known here has: each program of a
// batch is looked at once, not once for each extension.
struct Extension {
  char bytes[kExtensionSize] = {};
  bool is(std::string_view extension) const { return extension == std::string_view(bytes, kExtensionSize); }
};

Extension extensionOf(std::string_view name) {
  Extension extension;
  if (name.size() < kExtensionSize) return extension;
  name.remove_prefix(name.size() - kExtensionSize);
  for (std::size_t i = 0; i < kExtensionSize; ++i) {
    const char c = name[i];
    extension.bytes[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return extension;
}

}  // namespace

ContainerFormat containerFormatOf(std::string_view fileName, std::string_view head) {
  // Both signatures begin with this byte; a program file begins with its load address, whose low
  // byte is seldom it, so most are told apart without a comparison of either signature.
  const bool signable = !head.empty() && head[0] == kSignatureStart;
  if (signable && Pc64File::hasSignature(head)) return ContainerFormat::kPc64File;
  const Extension extension = extensionOf(fileName);
  if ((signable && TapeArchive::hasSignature(head)) || extension.is(kTapeArchiveExtension))
    return ContainerFormat::kTapeArchive;
  for (const std::string_view known : kDiskImageExtensions) {
    if (extension.is(known)) return ContainerFormat::kDiskImage;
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
