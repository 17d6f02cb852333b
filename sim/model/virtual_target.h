// The target board behind the emulators: while it runs it fetches from the emulated ROM,
// one fetch every `fetch_every` port operations, walking a looping program. Fetches are
// counted lazily from the port-operation count, so an idle port operation costs nothing.
#pragma once

#include <cstdint>

namespace sim {

struct TargetProgram {
  std::uint32_t start = 0;
  std::uint32_t length = 0x100;
  std::uint32_t step = 1;
};

class VirtualTarget {
 public:
  TargetProgram program;
  std::uint32_t fetch_every = 16;
  std::uint64_t fetches = 0;  // fetches made since the rack was created

  // Accounts for the port operations up to `ops`; `running` says whether the target ran
  // since the previous call.
  void advance_to(std::uint64_t ops, bool running);
  // Adds `count` fetches at once.
  void run(std::uint64_t count) { fetches += count; }

  // Address of fetch number `i` (0-based).
  std::uint32_t fetch_address(std::uint64_t i) const;
  // Address of the latest fetch; 0 before the first.
  std::uint32_t last_address() const { return fetches ? fetch_address(fetches - 1) : 0; }
  // Whether any fetch numbered in [from, to) went to `address`.
  bool fetched_between(std::uint64_t from, std::uint64_t to, std::uint32_t address) const;

 private:
  std::uint64_t fetches_per_loop() const;
  std::uint64_t op_mark_ = 0;
};

}  // namespace sim
