/// Builds disk images, tape archives and PC64 files in memory, laid out by hand, for the container tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// A formatted, empty disk of a 1541 (35, 40 or 42 tracks), a 1571 (70) or a 1581 (80), to which
/// files are added one after another, each in the next free sectors.
class DiskBuilder {
 public:
  explicit DiskBuilder(unsigned tracks);

  struct Place {
    unsigned track;
    unsigned sector;
  };

  /// Adds a directory entry of file type `type` (0x82 is a closed PRG) named by the PETSCII bytes
  /// `name` (padded to 16 with shifted blanks), and writes `bytes` into a chain of sectors. Returns
  /// where the chain starts.
  Place addFile(std::string_view name, std::string_view bytes, std::uint8_t type = 0x82);

  /// The next file starts at `place` and goes on in the sectors after it.
  void placeNextFileAt(Place place) { free_ = place; }

  /// The 256 bytes of a sector, to change by hand.
  char* sector(Place place);
  /// The first directory sector, after the header.
  Place firstDirectorySector() const { return Place{directoryTrack(), tracks_ == 80 ? 3u : 1u}; }

  /// The image; with `errorBytes`, one error byte per sector (1, no error) follows the sectors.
  std::string image(bool errorBytes = false) const;

  unsigned sectorsOn(unsigned track) const;

 private:
  unsigned directoryTrack() const { return tracks_ == 80 ? 40 : 18; }
  std::size_t offsetOf(Place place) const;
  Place nextFreeSector();

  unsigned tracks_;
  std::string bytes_;
  Place free_{1, 0};
  std::vector<Place> directory_;
  std::size_t entries_ = 0;
};

/// One file of a tape archive.
struct TapeFile {
  std::string name;  // PETSCII, padded to 16 with blanks
  std::uint16_t start;
  std::string bytes;  // without the load address
  std::uint8_t entryType = 1;
  std::uint8_t fileType = 0x82;
};

/// A tape archive with room for `slots` entries (at least the files'), the files' bytes after the directory.
std::string tapeArchiveOf(const std::vector<TapeFile>& files, std::size_t slots = 0);

/// A PC64 file of `program` (load address included) named by the PETSCII bytes `name`.
std::string pc64FileOf(std::string_view name, std::string_view program);

}  // namespace lumvane
