/*
 * Turns arbitrary bytes into a container, opens it with the reader for its kind and returns as
 * text the first rule that does not hold, or an empty string. containerOf builds the bytes;
 * containerCheck opens them and hands the result to checkMembers. Both find the kind through
 * kindOf, so they agree on it.
 */
#include "testing/container_check.h"

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "decode/container_format.h"
#include "decode/disk_image.h"
#include "run/member_file_names.h"
#include "run_error.h"

namespace lumvane {

namespace {

struct Kind {
  ContainerFormat format;
  unsigned tracks;  // for a disk
  const char* fileName;
};

// A row's place is what the first byte selects: 2 and 9 both pick the 35-track disk, as 9 % 7 = 2.
// Moving a row changes what existing inputs stand for.
constexpr Kind kKinds[kContainerKinds] = {
    {ContainerFormat::kPc64File, 0, "x.p00"},   {ContainerFormat::kTapeArchive, 0, "x.t64"},
    {ContainerFormat::kDiskImage, 35, "x.d64"}, {ContainerFormat::kDiskImage, 40, "x.d64"},
    {ContainerFormat::kDiskImage, 42, "x.d64"}, {ContainerFormat::kDiskImage, 70, "x.d71"},
    {ContainerFormat::kDiskImage, 80, "x.d81"},
};

unsigned sectorsOnTrack(unsigned tracks, unsigned track) {
  if (tracks == 80) return 40;
  if (tracks == 70 && track > 35) track -= 35;
  return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

// Given tracks + 1, it counts the whole disk: 683 sectors for 35 tracks.
std::size_t sectorsBefore(unsigned tracks, unsigned track) {
  std::size_t sectors = 0;
  for (unsigned t = 1; t < track; ++t) sectors += sectorsOnTrack(tracks, t);
  return sectors;
}

const Kind& kindOf(const std::uint8_t* data, std::size_t size) {
  return kKinds[size == 0 ? 0 : data[0] % kContainerKinds];
}

// Both the start of the message and the site must match. A message shorter than the 19 characters
// gives a shorter piece and compares unequal.
bool isBadRecord(const RunError& error) {
  return std::string_view(error.what()).substr(0, 19) == "Bad record number: " &&
         error.site() == FaultSite::kReadProgram;
}

bool isRefused(char c) {
  return std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ||
         static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ||
         (c >= 'A' && c <= 'Z');
}

std::string checkMembers(const Container& container, std::size_t containerSize) {
  std::set<std::string> fileNames;
  const auto& members = container.members();
  const std::vector<std::string> names = memberFileNames(members);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberName& name = members[i];
    for (const char c : name.text) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        return "member " + std::to_string(i) + "'s text holds a byte that does not print";
      }
    }
    const std::string& fileName = names[i];
    if (fileName.empty()) return "member " + std::to_string(i) + " has no file name";
    for (const char c : fileName) {
      if (isRefused(c))
        return "member " + std::to_string(i) + "'s file name " + fileName + " holds a refused byte";
    }
    // back() needs a name that is not empty, which the check above has made certain.
    if (fileName.back() == '.' || fileName.back() == ' ') {
      return "member " + std::to_string(i) + "'s file name " + fileName + " ends in a dot or blank";
    }
    if (!fileNames.insert(fileName).second) return "two members have the file name " + fileName;
    // Members may share a text, so an earlier one with the same text is accepted. A result past i
    // fails before it is used as an index, so an index outside the members is never read.
    const std::size_t byText = findMember(members, names, name.text);
    if (byText > i || members[byText].text != name.text)
      return "member " + std::to_string(i) + " is not found by its text";
    if (findMember(members, names, fileName) >= members.size()) {
      return "member " + std::to_string(i) + " is not found by its file name";
    }
    try {
      const std::string program = container.program(i);
      if (program.size() > containerSize + 2) {
        return "member " + std::to_string(i) + "'s program has " + std::to_string(program.size()) +
               " bytes, more than the container";
      }
    } catch (const RunError& error) {
      // A bad record is an accepted end for one member, and the loop goes on to the next; another
      // RunError is reported.
      if (!isBadRecord(error)) return std::string("member ") + std::to_string(i) + " ends in " + error.what();
    }
  }
  return "";
}

}  // namespace

std::string containerOf(const std::uint8_t* data, std::size_t size) {
  const Kind& kind = kindOf(data, size);
  // Without the test, size - 2 would wrap around for an input of 0 or 1 byte. The second byte is
  // skipped for the kinds that are no disk too, where it changes nothing.
  const std::string_view rest =
      size <= 2 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (kind.format != ContainerFormat::kDiskImage) return std::string(rest);
  const std::size_t sectors = sectorsBefore(kind.tracks, kind.tracks + 1);
  const bool errorBytes = size >= 2 && data[1] % 2 == 1;
  std::string image(sectors * (DiskImage::kSectorSize + (errorBytes ? 1 : 0)), '\0');
  // The directory track begins after 17 * 21 = 357 sectors on a 35-track disk and after 39 * 40 =
  // 1560 on an 80-track one.
  const std::size_t start = sectorsBefore(kind.tracks, kind.tracks == 80 ? 40 : 18) * DiskImage::kSectorSize;
  // The bytes are cut to what remains of the image, so its size stays that of the kind. A long
  // input runs on through the later tracks and into the error bytes, if there are some.
  image.replace(start, std::min(rest.size(), image.size() - start), rest.substr(0, image.size() - start));
  return image;
}

std::string containerCheck(const std::uint8_t* data, std::size_t size) {
  const Kind& kind = kindOf(data, size);
  const std::string bytes = containerOf(data, size);
  const ContainerFormat format = containerFormatOf(kind.fileName, bytes.substr(0, kContainerSignatureSize));
  // A disk is known by its name alone, as its first sector, all zeros here, has no signature.
  if (kind.format == ContainerFormat::kDiskImage && format != kind.format) {
    return std::string("a disk named ") + kind.fileName + " is not read as one";
  }
  // The readers take any bytes, whether their signature is there or not.
  std::unique_ptr<Container> container;
  try {
    container = openContainer(kind.format, bytes);
  } catch (const RunError& error) {
    // A bad record on opening is an accepted outcome, and without a container there are no members
    // to check.
    if (!isBadRecord(error)) return std::string("opening ends in ") + error.what();
    return "";
  }
  if (container == nullptr) return "no reader";
  return checkMembers(*container, bytes.size());
}

}  // namespace lumvane
