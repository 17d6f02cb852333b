// Ctrl-C, a terminal window that closes, or a polite kill while the memory test runs: the
// test stops at the next block and the emulator still gets its contents back.
#pragma once

#include <signal.h>

#include <array>

namespace dptest32 {

// While one lives, SIGINT, SIGTERM and SIGHUP only note that they came; the previous
// handling is back when it goes.
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

 private:
  std::array<struct sigaction, 3> previous_{};
};

// True once one of those signals came while a guard was alive.
bool interruption_requested();

}  // namespace dptest32
