// The exclusive claim of one process on a rack folder: a flock on rack.lock (LockFileEx on
// Windows), which also names the holder's pid for the error another opener gets.
#pragma once

#include <filesystem>

namespace sim {

class RackLock {
 public:
  // Throws RackError naming the folder (and the holder's pid) when it is taken.
  static RackLock acquire(const std::filesystem::path& dir);

  RackLock(RackLock&& other) noexcept;
  RackLock& operator=(RackLock&& other) noexcept;
  ~RackLock();

 private:
  explicit RackLock(int fd) : fd_(fd) {}
  void release();
  int fd_ = -1;
};

}  // namespace sim
