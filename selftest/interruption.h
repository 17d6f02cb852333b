// Ctrl-C, a terminal window that closes, or a polite kill while the memory test runs: the
// test stops at the next block and the emulator still gets its contents back.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

#include <array>

namespace dptest32 {

// While one lives, SIGINT, SIGTERM and SIGHUP only note that they came; the previous
// handling is back when it goes. On Windows the same for the console's Ctrl+C, Ctrl+Break
// and close events (SetConsoleCtrlHandler).
class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

#ifndef _WIN32
 private:
  std::array<struct sigaction, 3> previous_{};
#endif
};

// True once one of those signals came while a guard was alive.
bool interruption_requested();

}  // namespace dptest32
