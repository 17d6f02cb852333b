// One register access of a port that takes `ns` nanoseconds, as a real port's bus cycle
// does (about 1,000 ns at ISA speed). The rack's own work happens inside the cycle, as a
// board's does; the cycle ends with a busy wait, since it is far shorter than any sleep.
#pragma once

#include <chrono>
#include <cstdint>

namespace sim {

class AccessCycle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AccessCycle(std::uint32_t ns) : ns_(ns) {
    if (ns_ != 0) start_ = Clock::now();
  }
  ~AccessCycle() {
    if (ns_ == 0) return;
    const Clock::time_point end = start_ + std::chrono::nanoseconds(ns_);
    while (Clock::now() < end) {
    }
  }
  AccessCycle(const AccessCycle&) = delete;
  AccessCycle& operator=(const AccessCycle&) = delete;

 private:
  std::uint32_t ns_;
  Clock::time_point start_{};
};

}  // namespace sim
