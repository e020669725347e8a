/// Which kind of container a file is, told from its name and its first bytes, and the reader for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "decode/container.h"

namespace lumvane {

enum class ContainerFormat {
  kNone,  // a program file as it is
  kPc64File,
  kTapeArchive,
  kDiskImage,
};

/// How many bytes of a file tell its format: a tape archive's signature is the longest.
constexpr std::size_t kContainerSignatureSize = 32;
/// The most of a container that is read: any disk image, and tape archives far larger than tapes held.
constexpr std::size_t kContainerByteLimit = std::size_t{16} << 20;

/// A PC64 file and a tape archive are known by their signature in `head` (the file's first bytes),
/// whatever `fileName` is; a disk image, which has none, by the extension .d64, .d71 or .d81 in any
/// letter case. A tape archive named .t64 is one whatever its signature.
ContainerFormat containerFormatOf(std::string_view fileName, std::string_view head);

/// The reader of `bytes` as a container of `format` (not kNone); `bytes` must outlive it. A damaged
/// container ends in RunError("Bad record number: ...").
std::unique_ptr<Container> openContainer(ContainerFormat format, std::string_view bytes);

}  // namespace lumvane
