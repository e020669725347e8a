/// A fresh folder of its own for one test, removed with everything in it when the test is done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  /// The folder, with "/" between its parts on every host.
  const std::string& path() const { return path_; }
  std::string pathOf(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, std::string_view bytes) const;
  /// The file's bytes; empty when it cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  /// The names in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

}  // namespace lumvane
