/*
 * Lays out disk images, tape archives and PC64 files byte by byte in strings. The constructor
 * allocates a disk's whole image as zeros; each added file then takes a directory slot and a chain
 * of sectors from a cursor that moves forward, and the image is handed out as a copy. The tape and
 * PC64 functions keep no state.
 */
#include "testing/container_builder.h"

#include <stdexcept>

namespace lumvane {

namespace {

constexpr std::size_t kSector = 256;

// Low byte first: 0x0801 is stored as 01 08.
void putWord(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

DiskBuilder::DiskBuilder(unsigned tracks) : tracks_(tracks) {
  std::size_t sectors = 0;
  for (unsigned track = 1; track <= tracks; ++track) sectors += sectorsOn(track);
  bytes_.assign(sectors * kSector, '\0');
  // The header leads to the first directory sector, which ends the chain.
  char* header = sector(Place{directoryTrack(), 0});
  const Place first = firstDirectorySector();
  header[0] = static_cast<char>(first.track);
  header[1] = static_cast<char>(first.sector);
  char* directory = sector(first);
  // The link track stays 0 from the zero fill, which marks the last sector of a chain.
  directory[1] = static_cast<char>(0xFF);
  directory_.push_back(first);
}

unsigned DiskBuilder::sectorsOn(unsigned track) const {
  if (tracks_ == 80) return 40;
  // The second side of a 70-track disk repeats the zones of the first: track 36 counts as 1 and
  // has 21 sectors.
  const unsigned sideTrack = track > 35 && tracks_ == 70 ? track - 35 : track;
  static constexpr unsigned kZones[][2] = {{17, 21}, {24, 19}, {30, 18}, {42, 17}};
  for (const auto& zone : kZones) {
    if (sideTrack <= zone[0]) return zone[1];
  }
  throw std::logic_error("no such track");
}

// Adds up the tracks before the place: on a 35-track disk, track 18 sector 1 lies at (17 * 21 + 1)
// * 256 = 91648.
std::size_t DiskBuilder::offsetOf(Place place) const {
  if (place.track < 1 || place.track > tracks_ || place.sector >= sectorsOn(place.track))
    throw std::logic_error("no such sector");
  std::size_t offset = 0;
  for (unsigned track = 1; track < place.track; ++track) offset += sectorsOn(track) * kSector;
  return offset + place.sector * kSector;
}

char* DiskBuilder::sector(Place place) { return &bytes_[offsetOf(place)]; }

DiskBuilder::Place DiskBuilder::nextFreeSector() {
  if (free_.track == directoryTrack()) free_ = Place{free_.track + 1, 0};
  if (free_.track > tracks_) throw std::logic_error("disk full");
  const Place place = free_;
  free_.sector++;
  // Taking the last sector of the last track leaves the cursor one track past the end; only the
  // next request throws, so a disk can be filled completely.
  if (free_.sector == sectorsOn(free_.track)) free_ = Place{free_.track + 1, 0};
  return place;
}

DiskBuilder::Place DiskBuilder::addFile(std::string_view name, std::string_view bytes, std::uint8_t type) {
  if (entries_ == directory_.size() * 8) {
    // A new directory sector on the directory track, linked from the last.
    const Place last = directory_.back();
    const Place added{last.track, last.sector + 1};
    char* previous = sector(last);
    previous[0] = static_cast<char>(added.track);
    previous[1] = static_cast<char>(added.sector);
    sector(added)[1] = static_cast<char>(0xFF);
    directory_.push_back(added);
  }
  // The ninth file gets slot 0 of the sector just added. Bytes 0 and 1 of a slot are left alone,
  // because in slot 0 they are the directory sector's own link.
  char* entry = sector(directory_.back()) + (entries_ % 8) * 32;
  ++entries_;

  const Place first = nextFreeSector();
  entry[2] = static_cast<char>(type);
  entry[3] = static_cast<char>(first.track);
  entry[4] = static_cast<char>(first.sector);
  for (std::size_t i = 0; i < 16; ++i) entry[5 + i] = i < name.size() ? name[i] : '\xA0';

  Place at = first;
  std::size_t done = 0;
  std::size_t blocks = 0;
  for (;;) {
    char* data = sector(at);
    const std::size_t piece = std::min<std::size_t>(254, bytes.size() - done);
    bytes.substr(done, piece).copy(data + 2, piece);
    done += piece;
    ++blocks;
    // Tested after the copy, so an empty file still takes one sector, and 254 bytes fill exactly
    // one. The second byte is the offset of the last byte used: a file of 300 bytes leaves 46 for
    // its second sector, which stores 47.
    if (done == bytes.size()) {
      data[0] = 0;
      data[1] = static_cast<char>(piece + 1);
      break;
    }
    const Place next = nextFreeSector();
    data[0] = static_cast<char>(next.track);
    data[1] = static_cast<char>(next.sector);
    at = next;
  }
  entry[30] = static_cast<char>(blocks & 0xFF);
  entry[31] = static_cast<char>(blocks >> 8);
  return first;
}

std::string DiskBuilder::image(bool errorBytes) const {
  std::string image = bytes_;
  if (errorBytes) image.append(bytes_.size() / kSector, '\x01');
  return image;
}

std::string tapeArchiveOf(const std::vector<TapeFile>& files, std::size_t slots) {
  if (slots < files.size()) slots = files.size();
  std::string tape(64 + 32 * slots, '\0');
  const std::string signature = "C64 tape image file";
  signature.copy(&tape[0], signature.size());
  putWord(tape, 32, 0x0101);
  putWord(tape, 34, static_cast<unsigned>(slots));
  putWord(tape, 36, static_cast<unsigned>(files.size()));
  for (std::size_t i = 0; i < 24; ++i) tape[40 + i] = ' ';
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TapeFile& file = files[i];
    const std::size_t entry = 64 + 32 * i;
    tape[entry] = static_cast<char>(file.entryType);
    tape[entry + 1] = static_cast<char>(file.fileType);
    putWord(tape, entry + 2, file.start);
    putWord(tape, entry + 4, static_cast<unsigned>(file.start + file.bytes.size()));
    // The file's bytes will start at the present end of the tape, so the offset must be written
    // before they are appended. With two files and two slots the first starts at 64 + 64 = 128.
    putWord(tape, entry + 8, static_cast<unsigned>(tape.size() & 0xFFFF));
    putWord(tape, entry + 10, static_cast<unsigned>(tape.size() >> 16));
    for (std::size_t c = 0; c < 16; ++c) tape[entry + 16 + c] = c < file.name.size() ? file.name[c] : ' ';
    tape += file.bytes;
  }
  return tape;
}

std::string pc64FileOf(std::string_view name, std::string_view program) {
  std::string file("C64File\0", 8);
  // At most 16 bytes of the name are taken, so the 17th is zero. The header comes to 8 + 17 + 1 =
  // 26 bytes.
  for (std::size_t i = 0; i < 17; ++i) file += i < name.size() && i < 16 ? name[i] : '\0';
  file += '\0';
  file += program;
  return file;
}

}  // namespace lumvane
