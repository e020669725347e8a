/// The files that a run must not write: the program read, the listings created, standard output.
#pragma once

#include <cstring>
#include <vector>

namespace lumvane {

/// A file as its host knows it, whatever name or link leads to it. Only the host that made it knows
/// what its bytes mean (a device and an inode, a volume and a file number); two are the same file
/// when their bytes are.
struct FileIdentity {
  unsigned char bytes[24] = {};
};

/// One rule on every host: no file is written twice in a run, and the program never.
class FileIdentities {
 public:
  void add(const FileIdentity& file) { known_.push_back(file); }

  bool contains(const FileIdentity& file) const {
    for (const FileIdentity& known : known_) {
      if (std::memcmp(known.bytes, file.bytes, sizeof file.bytes) == 0) return true;
    }
    return false;
  }

 private:
  std::vector<FileIdentity> known_;
};

}  // namespace lumvane
