/// Reading whole files and finding the project's example programs, for the tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

/// Every byte of the file at `path`; empty when it cannot be read.
inline std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline const std::filesystem::path& examplesFolder() {
  static const std::filesystem::path folder = std::filesystem::path(LUMVANE_SOURCE_DIR) / "examples";
  return folder;
}

/// The names of the examples that have a file with `extension` (".prg", ".bas"), sorted.
inline std::vector<std::string> exampleNames(std::string_view extension) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(examplesFolder())) {
    if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lumvane
