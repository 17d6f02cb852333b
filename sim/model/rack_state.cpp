/*
 * Derives how far the chain reaches, whether the target runs, and each emulator's capture and
 * trigger flags from the rack state.
 */
#include "sim/model/rack_state.h"

namespace sim {

int RackState::chain_length() const {
  int n = 0;
  while (n < static_cast<int>(emus.size()) && emus[n].present) ++n;
  return n;
}

bool RackState::target_running() const {
  const int n = chain_length();
  if (rack.reset_held || n == 0) return false;
  for (int i = 0; i < n; ++i)
    if (!(emus[i].power & 0x2)) return false;
  return true;
}

void RackState::update_flags(Emulator& e) const {
  const std::uint64_t f = target.fetches;
  // A mark at or past the current count means no new fetches, so neither flag changes.
  if (f <= e.fetch_mark) return;
  e.capture_waiting = true;
  if (target.fetched_between(e.fetch_mark, f, e.address)) e.trigger_hit = true;
  e.fetch_mark = f;
}

void RackState::update_all_flags() {
  for (Emulator& e : emus) update_flags(e);
}

}  // namespace sim
