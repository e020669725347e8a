/*
 * Reads a T64 archive in two stages. The constructor checks the header and the directory's size,
 * then walks the entries once, adding a name to members_ and an Entry to entries_ together, so
 * that one index fits both. program() checks the addresses and offset of the one member asked for,
 * so a damaged file does not keep the others from being read. The byte helpers test no bounds;
 * their callers check sizes first.
 */
#include "decode/tape_archive.h"

#include <algorithm>

namespace lumvane {

namespace {

constexpr std::size_t kSignatureSize = 32;
constexpr std::size_t kEntryLimitOffset = 34;
constexpr std::size_t kEntriesUsedOffset = 36;
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kNameSize = 16;
constexpr std::uint8_t kFreeEntry = 0;
constexpr std::uint8_t kNormalFile = 1;
// A disk file type (its top bit set) other than PRG is data, not a program.
constexpr std::uint8_t kDiskTypeBit = 0x80;
constexpr std::uint8_t kDiskTypeMask = 0x07;
constexpr std::uint8_t kDiskProgram = 2;
// Some old writers put this end address into every entry, whatever the file's size.
constexpr unsigned kBogusEndAddress = 0xC3C6;

unsigned byteAt(std::string_view bytes, std::size_t offset) {
  // Without the cast, a char of 0x80 or above could turn negative and widen to a huge unsigned
  // value.
  return static_cast<std::uint8_t>(bytes[offset]);
}
unsigned wordAt(std::string_view bytes, std::size_t offset) {
  // Low byte first: the bytes C6 C3 give 0xC3C6.
  return byteAt(bytes, offset) | byteAt(bytes, offset + 1) << 8;
}
std::size_t longAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::size_t>(wordAt(bytes, offset)) | static_cast<std::size_t>(wordAt(bytes, offset + 2))
                                                               << 16;
}

char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string hexAddress(unsigned address) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "$";
  // Four digits whatever the value, so 0x801 reads "$0801".
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(address >> shift) & 0x0F];
  return text;
}

}  // namespace

bool TapeArchive::hasSignature(std::string_view bytes) {
  if (bytes.substr(0, 3) != "C64") return false;
  const std::string_view signature = bytes.substr(0, kSignatureSize);
  // The bound is written as a sum because "C64" alone has size 3, and 3 - 4 would wrap round in an
  // unsigned type.
  for (std::size_t i = 3; i + 4 <= signature.size(); ++i) {
    if (lowerCase(signature[i]) == 't' && lowerCase(signature[i + 1]) == 'a' &&
        lowerCase(signature[i + 2]) == 'p' && lowerCase(signature[i + 3]) == 'e')
      return true;
  }
  return false;
}

TapeArchive::TapeArchive(std::string_view bytes) : bytes_(bytes) {
  if (bytes.size() < kHeaderSize) {
    throwBadContainer("the tape archive's header ends after " + std::to_string(bytes.size()) + " of its " +
                      std::to_string(kHeaderSize) + " bytes");
  }
  // The count of entries in use is often wrong; the size of the directory is what writers keep.
  std::size_t entryCount = wordAt(bytes, kEntryLimitOffset);
  // If both counts are 0 the directory is empty, and the archive opens with no members.
  if (entryCount == 0) entryCount = wordAt(bytes, kEntriesUsedOffset);
  // Two entries end at 64 + 2 * 32 = 128. The count comes from 16 bits, so the product cannot
  // overflow.
  const std::size_t directoryEnd = kHeaderSize + entryCount * kEntrySize;
  if (directoryEnd > bytes.size()) {
    throwBadContainer("the tape archive's directory of " + std::to_string(entryCount) + " entries needs " +
                      std::to_string(directoryEnd) + " bytes, and the archive has " +
                      std::to_string(bytes.size()));
  }
  for (std::size_t i = 0; i < entryCount; ++i) {
    const std::string_view entry = bytes.substr(kHeaderSize + i * kEntrySize, kEntrySize);
    if (byteAt(entry, 0) == kFreeEntry) continue;
    // Kept before the tests below, since a file that is not listed still marks where the one
    // before it must end.
    fileOffsets_.push_back(longAt(entry, 8));
    if (byteAt(entry, 0) != kNormalFile) continue;
    const std::uint8_t type = static_cast<std::uint8_t>(byteAt(entry, 1));
    // 0x81 is skipped and 0x82 passes; so does 0x00 or 0x01, where the top bit is clear.
    if ((type & kDiskTypeBit) != 0 && (type & kDiskTypeMask) != kDiskProgram) continue;
    std::string_view name = entry.substr(kNameOffset, kNameSize);
    // Without an 0xA0 byte, find gives npos and the name keeps its whole length.
    name = name.substr(0, name.find('\xA0'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    members_.push_back(MemberName::fromPetscii(name));
    entries_.push_back(Entry{static_cast<std::uint16_t>(wordAt(entry, 2)),
                             static_cast<std::uint16_t>(wordAt(entry, 4)), longAt(entry, 8)});
  }
}

std::string TapeArchive::program(std::size_t index) const {
  // at() throws for an index out of range, which covers the unchecked members_[index] below.
  const Entry& entry = entries_.at(index);
  const std::string& name = members_[index].text;
  // The end address is the first one after the file; 0 stands for the end of memory.
  const std::size_t end = entry.endAddress == 0 ? 0x10000 : entry.endAddress;
  // Equal addresses pass: the size is then 0 and the result is the load address alone.
  if (end < entry.loadAddress) {
    throwBadContainer(name + " ends at " + hexAddress(entry.endAddress) + ", before it starts at " +
                      hexAddress(entry.loadAddress));
  }
  std::size_t size = end - entry.loadAddress;
  // The offset is compared first so that the subtraction cannot wrap. A file of 3 bytes at offset
  // 96 just fits an archive of 99.
  if (entry.offset > bytes_.size() || bytes_.size() - entry.offset < size) {
    // Only the bogus end address excuses missing bytes, and only if the offset itself lies within
    // the archive.
    if (entry.endAddress != kBogusEndAddress || entry.offset > bytes_.size()) {
      throwBadContainer(name + " needs the tape archive's bytes up to " +
                        std::to_string(entry.offset + size) + ", and it has " +
                        std::to_string(bytes_.size()));
    }
    // With the end address unknown, the file runs to the next one or to the end of the archive.
    size = bytes_.size() - entry.offset;
    // Offsets need not rise in directory order, so the nearest later one is sought. With files at
    // 128 and 131 in 135 bytes, the first shrinks from 7 bytes to 3. The file's own offset must
    // not count, or the size would be 0.
    for (const std::size_t offset : fileOffsets_) {
      if (offset > entry.offset) size = std::min(size, offset - entry.offset);
    }
  }
  std::string program;
  program.reserve(2 + size);
  // The load address goes first, low byte first, as a program file has it: 0x1001 becomes 01 10.
  program += static_cast<char>(entry.loadAddress & 0xFF);
  program += static_cast<char>(entry.loadAddress >> 8);
  program.append(bytes_.substr(entry.offset, size));
  return program;
}

}  // namespace lumvane
