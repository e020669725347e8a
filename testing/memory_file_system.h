/// Files in memory: programs to read, listings written, every open recorded, failures on request.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/file_system.h"
#include "run_error.h"

namespace lumvane {

class MemoryFileSystem : public FileSystem {
 public:
  void readProgramInto(const std::string& name, std::size_t limit, std::string& bytes) override {
    opened.push_back(name);
    readLimits.push_back(limit);
    failIfTold(name);
    const auto found = files.find(name);
    if (found == files.end()) throw RunError(std::string(kFileNotFound), FaultSite::kOpenProgram);
    bytes.assign(found->second, 0, limit);
  }

  std::unique_ptr<ListingFile> createListing(const std::string& name) override {
    opened.push_back(name);
    failIfTold(name);
    files[name].clear();
    const auto room = rooms_.find(name);
    const std::size_t capacity =
        room == rooms_.end() ? std::numeric_limits<std::size_t>::max() : room->second;
    return std::make_unique<Listing>(*this, name, capacity);
  }

  /// Makes every later open of `name` fail with `error`.
  void failOpen(const std::string& name, RunError error) {
    failures_.erase(name);
    failures_.emplace(name, std::move(error));
  }

  /// Lets the listing `name` take `bytes` bytes; a write past them keeps what fits and fails "Disk full".
  void limitRoom(const std::string& name, std::size_t bytes) { rooms_[name] = bytes; }

  bool exists(const std::string& name) const { return files.count(name) != 0; }

  /// Name to content: the programs put there by the test and the listings written.
  std::map<std::string, std::string> files;
  /// Every open, of a program or a listing, in order, failed ones included.
  std::vector<std::string> opened;
  /// Every listing closed, in order, each at most once.
  std::vector<std::string> closed;
  std::vector<std::size_t> readLimits;

 private:
  class Listing : public ListingFile {
   public:
    Listing(MemoryFileSystem& owner, std::string name, std::size_t capacity)
        : owner_(owner), name_(std::move(name)), capacity_(capacity) {}

    void writeBytes(std::string_view bytes) override {
      if (closed_) throw RunError("Device I/O error", FaultSite::kWriteListing);
      std::string& content = owner_.files[name_];
      const std::size_t room = capacity_ - std::min(capacity_, content.size());
      if (bytes.size() > room) {
        content.append(bytes.substr(0, room));
        throw RunError("Disk full", FaultSite::kWriteListing);
      }
      content.append(bytes);
    }

    void close() override {
      if (closed_) return;
      closed_ = true;
      owner_.closed.push_back(name_);
    }

   private:
    MemoryFileSystem& owner_;
    std::string name_;
    std::size_t capacity_;
    bool closed_ = false;
  };

  void failIfTold(const std::string& name) const {
    const auto failure = failures_.find(name);
    if (failure != failures_.end()) throw failure->second;
  }

  std::map<std::string, RunError> failures_;
  std::map<std::string, std::size_t> rooms_;
};

}  // namespace lumvane
