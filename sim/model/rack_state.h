// Everything a rack holds besides its memory contents: rack-wide settings, the target,
// the counters and the chain of emulators.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/model/emulator.h"
#include "sim/model/virtual_target.h"
#include "sim/rack/rack.h"

namespace sim {

enum class StuckLine : std::uint8_t { kNone, kLow, kHigh };

struct RackSettings {
  unsigned port = 0x378;  // the only base address with a port behind it
  bool no_port = false;   // not even there
  // Time each register access takes, as on a real port (about 1,000 ns at ISA speed).
  std::uint32_t port_ns = 0;
  StuckLine stuck = StuckLine::kNone;
  bool trace = false;
  bool reset_held = false;  // the target reset line shared by the whole rack
};

struct RackState {
  RackSettings rack;
  VirtualTarget target;
  Counters counters;
  std::vector<Emulator> emus;

  // Emulators reachable from the port: those before the first one unplugged.
  int chain_length() const;
  // The target runs while out of reset and every emulator on the chain sees an
  // adequate target voltage.
  bool target_running() const;
  // Folds the target's fetches since the last call into the emulator's "captured
  // address waiting" and "trigger matched" flags.
  void update_flags(Emulator& e) const;
  void update_all_flags();
};

}  // namespace sim
