#include "decode/disk_image.h"

namespace lumvane {

namespace {

enum class Drive { k1541, k1571, k1581 };

struct Layout {
  Drive drive;
  unsigned tracks;
};

constexpr Layout kLayouts[] = {
    {Drive::k1541, 35}, {Drive::k1541, 40}, {Drive::k1541, 42}, {Drive::k1571, 70}, {Drive::k1581, 80},
};

// The 1541 writes more sectors on the longer outer tracks; the 1571 repeats that on its second side.
unsigned sectorsOnTrack(Drive drive, unsigned track) {
  if (drive == Drive::k1581) return 40;
  if (drive == Drive::k1571 && track > 35) track -= 35;
  if (track <= 17) return 21;
  if (track <= 24) return 19;
  if (track <= 30) return 18;
  return 17;
}

// Where the header of the directory is; its first two bytes lead to the first directory sector.
constexpr unsigned kDirectoryTrack = 18;
constexpr unsigned k1581DirectoryTrack = 40;
constexpr std::size_t kEntriesPerSector = 8;
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kTypeOffset = 2;
constexpr std::size_t kStartOffset = 3;
constexpr std::size_t kNameOffset = 5;
constexpr std::size_t kNameSize = 16;
constexpr unsigned kTypeMask = 0x07;
constexpr unsigned kProgramType = 2;
constexpr std::size_t kDataOffset = 2;

unsigned byteAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

std::string placeText(unsigned track, unsigned sector) {
  return "track " + std::to_string(track) + " sector " + std::to_string(sector);
}

}  // namespace

DiskImage::DiskImage(std::string_view bytes) : bytes_(bytes) {
  Drive drive = Drive::k1541;
  for (const Layout& layout : kLayouts) {
    std::size_t sectors = 0;
    for (unsigned track = 1; track <= layout.tracks; ++track) sectors += sectorsOnTrack(layout.drive, track);
    if (bytes.size() == sectors * kSectorSize || bytes.size() == sectors * (kSectorSize + 1)) {
      drive = layout.drive;
      tracks_ = layout.tracks;
      break;
    }
  }
  if (tracks_ == 0) {
    throwBadContainer("the disk image has " + std::to_string(bytes.size()) +
                      " bytes, the size of no 1541, 1571 or 1581 disk");
  }
  std::size_t start = 0;
  for (unsigned track = 1; track <= tracks_; ++track) {
    trackStarts_.push_back(start);
    start += sectorsOnTrack(drive, track);
  }
  trackStarts_.push_back(start);

  const unsigned headerTrack = drive == Drive::k1581 ? k1581DirectoryTrack : kDirectoryTrack;
  const std::string_view header = sectorAt(indexOf(Place{headerTrack, 0}));
  std::vector<bool> seen(trackStarts_.back(), false);
  Place next{byteAt(header, 0), byteAt(header, 1)};
  // Each pass takes a sector not seen before, so the directory ends within the disk's sectors.
  while (next.track != 0) {
    const std::size_t index = indexOf(next);
    if (index == std::string::npos) {
      throwBadContainer("the directory's chain of sectors leaves the disk at " +
                        placeText(next.track, next.sector));
    }
    if (seen[index]) {
      throwBadContainer("the directory's chain of sectors comes back to " +
                        placeText(next.track, next.sector));
    }
    seen[index] = true;
    const std::string_view sector = sectorAt(index);
    for (std::size_t i = 0; i < kEntriesPerSector; ++i) {
      const std::string_view entry = sector.substr(i * kEntrySize, kEntrySize);
      // Closed or not (a file still open shows as "*PRG"), a program is listed; scratched files are type 0.
      if ((byteAt(entry, kTypeOffset) & kTypeMask) != kProgramType) continue;
      std::string_view name = entry.substr(kNameOffset, kNameSize);
      // The name ends at its first shifted blank, as the drive reads it.
      name = name.substr(0, name.find('\xA0'));
      members_.push_back(MemberName::fromPetscii(name));
      firstSectors_.push_back(Place{byteAt(entry, kStartOffset), byteAt(entry, kStartOffset + 1)});
    }
    next = Place{byteAt(sector, 0), byteAt(sector, 1)};
  }
}

std::size_t DiskImage::indexOf(Place place) const {
  if (place.track < 1 || place.track > tracks_) return std::string::npos;
  const std::size_t index = trackStarts_[place.track - 1] + place.sector;
  return index < trackStarts_[place.track] ? index : std::string::npos;
}

std::string DiskImage::program(std::size_t index) const {
  const std::string& name = members_.at(index).text;
  std::string program;
  std::vector<bool> seen(trackStarts_.back(), false);
  Place next = firstSectors_[index];
  // Each pass takes a sector not seen before, so the file ends within the disk's sectors.
  for (;;) {
    const std::size_t at = indexOf(next);
    if (at == std::string::npos) {
      throwBadContainer(name + "'s chain of sectors leaves the disk at " +
                        placeText(next.track, next.sector));
    }
    if (seen[at])
      throwBadContainer(name + "'s chain of sectors comes back to " + placeText(next.track, next.sector));
    seen[at] = true;
    const std::string_view sector = sectorAt(at);
    next = Place{byteAt(sector, 0), byteAt(sector, 1)};
    if (next.track == 0) {
      // In the last sector the second byte is the offset of the file's last byte.
      const std::size_t lastByte = next.sector;
      if (lastByte >= kDataOffset) program.append(sector.substr(kDataOffset, lastByte - kDataOffset + 1));
      return program;
    }
    program.append(sector.substr(kDataOffset));
  }
}

}  // namespace lumvane
