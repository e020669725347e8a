// The container fuzz target's seed corpus replayed as tests, and the inputs laid out as it lays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "decode/container_format.h"
#include "run_error.h"
#include "testing/container_check.h"
#include "testing/test_files.h"

namespace lumvane {

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(LUMVANE_SOURCE_DIR) / "fuzz" / "container_corpus";

const std::uint8_t* bytesOf(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

std::string seed(const char* name) {
  const std::string bytes = readAll(kCorpus / name);
  EXPECT_FALSE(bytes.empty()) << "the seed " << name << " is missing from " << kCorpus;
  return bytes;
}

// The members' texts and how reading each program ended: its size, or the error.
std::vector<std::string> readingOf(const std::string& input) {
  const std::string bytes = containerOf(bytesOf(input), input.size());
  const ContainerFormat format = input[0] == 0   ? ContainerFormat::kPc64File
                                 : input[0] == 1 ? ContainerFormat::kTapeArchive
                                                 : ContainerFormat::kDiskImage;
  const std::unique_ptr<Container> container = openContainer(format, bytes);
  std::vector<std::string> reading;
  for (std::size_t i = 0; i < container->members().size(); ++i) {
    std::string result = container->members()[i].text + ": ";
    try {
      result += std::to_string(container->program(i).size());
    } catch (const RunError& error) {
      result += error.what();
    }
    reading.push_back(result);
  }
  return reading;
}

}  // namespace

TEST(ContainerCheck, EveryCorpusFileKeepsTheInvariants) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    const std::string bytes = readAll(entry.path());
    EXPECT_EQ("", containerCheck(bytesOf(bytes), bytes.size())) << entry.path().filename();
    ++count;
  }
  EXPECT_GE(count, 6u) << "the seed corpus in " << kCorpus << " is missing";
}

// The seeds were made by other tools (hello 15 bytes, long 1954); each kind lays them where the reader finds
// them.
TEST(ContainerCheck, SeedsHoldTheProgramsOfEachKind) {
  EXPECT_EQ(readingOf(seed("p00-hello")), (std::vector<std::string>{"hello: 15"}));
  EXPECT_EQ(readingOf(seed("t64-two-programs")), (std::vector<std::string>{"hello: 15", "long: 1954"}));
  EXPECT_EQ(readingOf(seed("d64-three-programs")),
            (std::vector<std::string>{"game: 15", "LONG: 1954", "game: 15"}));
  EXPECT_EQ(readingOf(seed("d64-chain-loop")),
            (std::vector<std::string>{
                "game: Bad record number: game's chain of sectors comes back to track 19 sector 0",
                "LONG: 1954", "game: 15"}));
  EXPECT_EQ(readingOf(seed("d71-names-to-clean")), (std::vector<std::string>{"Side Two: 1954", "x:y*z: 15"}));
  EXPECT_EQ(readingOf(seed("d81-two-programs")), (std::vector<std::string>{"hello: 15", "long: 1954"}));
}

TEST(ContainerCheck, DiskInputsAreLaidFromTheDirectoryHeaderOnOverZeros) {
  // A 1581 disk with its error bytes, and a 1541 disk, from a few bytes each.
  const std::string d81 = containerOf(bytesOf(std::string("\x06\x01"
                                                          "ab",
                                                          4)),
                                      4);
  ASSERT_EQ(d81.size(), 3200u * 257);
  EXPECT_EQ(d81.substr(39 * 40 * 256, 2), "ab");
  EXPECT_EQ(std::count(d81.begin(), d81.end(), '\0'), static_cast<std::ptrdiff_t>(d81.size() - 2));
  const std::string d64 = containerOf(bytesOf(std::string("\x02\x00"
                                                          "cd",
                                                          4)),
                                      4);
  ASSERT_EQ(d64.size(), 683u * 256);
  EXPECT_EQ(d64.substr(357 * 256, 2), "cd");
  // A tape archive or PC64 file is the input after its first two bytes.
  EXPECT_EQ(containerOf(bytesOf(std::string("\x08\x00"
                                            "ef",
                                            4)),
                        4),
            "ef");
  EXPECT_EQ(containerOf(bytesOf(std::string("\x07", 1)), 1), "");
}

}  // namespace lumvane
