// The exclusive claim of one process on a rack folder: a flock on rack.lock (LockFileEx on
// Windows), which also names the holder's pid for the error another opener gets.
#pragma once

#include <filesystem>
#include <utility>

namespace sim {

class RackLock {
 public:
  // Throws RackError naming the folder (and the holder's pid) when it is taken.
  static RackLock acquire(const std::filesystem::path& dir);

  RackLock(RackLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  RackLock& operator=(RackLock&& other) noexcept {
    if (this != &other) {
      release();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~RackLock() { release(); }

 private:
  explicit RackLock(int fd) : fd_(fd) {}
  // Ends the lock; each system's file holds its own (rack_lock.cpp, rack_lock_windows.cpp).
  void release() noexcept;
  int fd_ = -1;
};

}  // namespace sim
