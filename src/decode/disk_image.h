/// The programs of a 1541, 1571 or 1581 disk image (.d64, .d71, .d81), found through chains of sectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/container.h"

namespace lumvane {

class DiskImage : public Container {
 public:
  static constexpr std::size_t kSectorSize = 256;
  /// The largest image: a 1581's 3,200 sectors, each with its error byte.
  static constexpr std::size_t kLargestImage = 3200 * (kSectorSize + 1);

  /// `bytes` is the whole image and must outlive this; its size tells the drive and the tracks: a
  /// 1541's 35, 40 or 42 tracks, a 1571's 70 or a 1581's 80, each with or without the error byte
  /// of every sector at the end. Any other size, or a directory whose chain of sectors leaves the
  /// disk or comes back to a sector, is damaged.
  explicit DiskImage(std::string_view bytes);

  /// Follows the member's chain, which must end, inside the disk, without coming back to a sector.
  std::string program(std::size_t index) const override;

  /// The number of tracks (35 to 80).
  unsigned tracks() const { return tracks_; }

 private:
  struct Place {
    unsigned track;
    unsigned sector;
  };

  /// The sector's index on the disk, or npos when the disk has no such sector.
  std::size_t indexOf(Place place) const;
  std::string_view sectorAt(std::size_t index) const {
    return bytes_.substr(index * kSectorSize, kSectorSize);
  }

  std::string_view bytes_;
  unsigned tracks_ = 0;
  // The index of each track's first sector; one more entry than tracks, with the disk's sector count last.
  std::vector<std::size_t> trackStarts_;
  std::vector<Place> firstSectors_;
};

}  // namespace lumvane
