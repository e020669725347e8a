#include "testing/scratch_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace lumvane {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  // A folder is made only where nothing of its name exists, so a name already taken is tried again.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const fs::path candidate = base / ("lumvane-test-" + std::to_string(seed()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("cannot make a folder under " + base.string());
}

ScratchFolder::~ScratchFolder() {
  // Tests lock folders and files to provoke faults; unlock every folder first, or what lies in one
  // that was made unwritable would stay behind.
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto entry = fs::recursive_directory_iterator(path_, ignored);
       entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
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
  return fs::exists(pathOf(name), ignored);
}

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> result;
  for (const auto& entry : fs::directory_iterator(path_)) result.push_back(entry.path().filename().string());
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace lumvane
