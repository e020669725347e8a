/// The files that a run must not write: the program read, the listings created, standard output.
#pragma once

#include <cstddef>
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
  /// A file that stays refused whatever program is listed next: standard output's.
  void addForGood(const FileIdentity& file) {
    known_.insert(known_.begin() + static_cast<std::ptrdiff_t>(forGood_), file);
    ++forGood_;
  }
  /// Forgets the files of the program listed so far, not those added for good.
  void forgetProgram() { known_.resize(forGood_); }

  bool contains(const FileIdentity& file) const {
    for (const FileIdentity& known : known_) {
      if (std::memcmp(known.bytes, file.bytes, sizeof file.bytes) == 0) return true;
    }
    return false;
  }

 private:
  std::vector<FileIdentity> known_;
  std::size_t forGood_ = 0;
};

}  // namespace lumvane
