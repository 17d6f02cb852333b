// Register accesses of a port that take `ns` nanoseconds each, as a real port's bus cycles
// do (about 1,000 ns at ISA speed). The rack's own work happens inside the cycle, as a
// board's does; the cycle ends with a busy wait, since it is far shorter than any sleep.
//
// A busy wait can only end after the clock read that sees its deadline passed, some tens of
// nanoseconds late on a virtual machine; a real bus cycle has no such lateness. The port
// keeps that lateness and gives it back to the next access, so that a caller is held `ns`
// per access on average, plus its own time between accesses. At most one cycle is given
// back: a wait that ended late because the host ran something else is charged as it fell.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace sim {

class PortTimeline {
 public:
  using Clock = std::chrono::steady_clock;

  // Spins until the cycle that began at `start` has lasted `ns`, less the previous cycle's
  // lateness.
  void finish_cycle(Clock::time_point start, std::uint32_t ns) {
    const std::chrono::nanoseconds cycle(ns);
    const Clock::time_point end = start + cycle - std::min(lateness_, cycle);
    Clock::time_point now = Clock::now();
    while (now < end) now = Clock::now();
    lateness_ = now - end;
  }

 private:
  Clock::duration lateness_{};
};

// One access: the cycle begins at construction and ends, waited out, at destruction.
class AccessCycle {
 public:
  AccessCycle(PortTimeline& timeline, std::uint32_t ns) : timeline_(timeline), ns_(ns) {
    if (ns_ != 0) start_ = PortTimeline::Clock::now();
  }
  ~AccessCycle() {
    if (ns_ != 0) timeline_.finish_cycle(start_, ns_);
  }
  AccessCycle(const AccessCycle&) = delete;
  AccessCycle& operator=(const AccessCycle&) = delete;

 private:
  PortTimeline& timeline_;
  std::uint32_t ns_;
  PortTimeline::Clock::time_point start_{};
};

}  // namespace sim
