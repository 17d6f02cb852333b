// Test helper: a full disk, as far as this process is concerned. While a FileSizeLimit
// lives, no regular file can grow beyond `bytes` (writes past it fail with EFBIG); it holds
// for root too, unlike a read-only folder.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vantix::platform::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Without this the kernel ends the process with SIGXFSZ instead of failing the write.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

  bool active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
  bool active_ = false;
};

}  // namespace vantix::platform::testing
