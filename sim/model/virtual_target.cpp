/*
 * Counts the target's fetches from the port-operation clock and says where any fetch went,
 * treating the program as a loop of fetches from start in steps of step.
 */
#include "sim/model/virtual_target.h"

namespace sim {

void VirtualTarget::advance_to(std::uint64_t ops, bool running) {
  if (!running || fetch_every == 0) {
    op_mark_ = ops;
    return;
  }
  // Only whole intervals count and the remainder carries over: with fetch_every 16, 40 new
  // operations add 2 fetches and leave 8 behind op_mark_.
  const std::uint64_t n = (ops - op_mark_) / fetch_every;
  fetches += n;
  op_mark_ += n * fetch_every;
}

std::uint64_t VirtualTarget::fetches_per_loop() const {
  const std::uint64_t step = program.step ? program.step : 1;
  const std::uint64_t n = (std::uint64_t{program.length} + step - 1) / step;
  return n ? n : 1;
}

std::uint32_t VirtualTarget::fetch_address(std::uint64_t i) const {
  return program.start + static_cast<std::uint32_t>(i % fetches_per_loop() * program.step);
}

bool VirtualTarget::fetched_between(std::uint64_t from, std::uint64_t to,
                                    std::uint32_t address) const {
  if (to <= from || address < program.start) return false;
  const std::uint64_t offset = address - program.start;
  const std::uint64_t step = program.step ? program.step : 1;
  if (offset % step) return false;
  const std::uint64_t j = offset / step;  // position of `address` within one loop
  const std::uint64_t n = fetches_per_loop();
  if (j >= n) return false;
  // The smallest index at or after from that falls on j: with n = 4, j = 1 and from = 6, (1 + 4 -
  // 2) % 4 = 3, so first = 9.
  const std::uint64_t first = from + (j + n - from % n) % n;  // first fetch >= from at j
  return first < to;
}

}  // namespace sim
