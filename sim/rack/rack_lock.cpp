// The rack's lock on Linux and other POSIX systems (Windows: rack_lock_windows.cpp).
#ifndef _WIN32

#include "sim/rack/rack_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sim/rack/rack_error.h"

namespace sim {

namespace {

std::string holder_of(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.empty() ? "another process" : "process " + pid;
}

}  // namespace

RackLock RackLock::acquire(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "rack.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw RackError("cannot open the lock of rack " + dir.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    const std::string holder = holder_of(fd);
    ::close(fd);
    if (error == EWOULDBLOCK) throw RackError("rack " + dir.string() + " is in use by " + holder);
    throw RackError("cannot lock rack " + dir.string() + ": " + std::strerror(error));
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The pid only improves another opener's message; the lock itself holds.
  }
  return RackLock(fd);
}

void RackLock::release() noexcept {
  if (fd_ < 0) return;
  if (::ftruncate(fd_, 0) != 0) {
    // A stale pid in an unlocked file is harmless: nobody reports it.
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace sim

#endif  // !_WIN32
