/*
 * Gives a test a folder of its own under the system's temporary directory and clears it away
 * afterwards. The constructor settles path_, and the destructor removes that folder with all it
 * holds, ignoring errors. A failed write throws, while reading a file that cannot be opened gives
 * an empty string.
 */
#include "scratch_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

ScratchFolder::ScratchFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  // A folder is made only when none of its name exists, so a name already taken is tried again.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::filesystem::path candidate = base / ("lumvane-test-" + std::to_string(seed()));
    std::error_code error;
    // False means that the name is taken or that an error occurred; both lead to another try, and
    // after 64 the constructor throws.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("cannot make a folder under " + base.string());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, std::string_view bytes) const {
  std::ofstream file(pathOf(name), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + pathOf(name));
}

std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream file(pathOf(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ScratchFolder::exists(const std::string& name) const {
  std::error_code ignored;
  return std::filesystem::exists(pathOf(name), ignored);
}

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> result;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    result.push_back(entry.path().filename().string());
  }
  // The iterator gives entries in no particular order, so they are sorted for tests to compare
  // with a fixed list.
  std::sort(result.begin(), result.end());
  return result;
}
