// The size of an emulator that does not report it (Tessel II): found from where its
// addresses wrap around. Only the probed cells are written, and they get their old
// contents back.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace dptest32 {

struct ProbeFailure {
  int code = 0;  // library result code; 0 when the memory did not hold the marker
  std::string what;
};

// Size in bytes of the image of emulator `emul` (a group of one): the smallest power of
// two from 4 KiB at which the image wraps around to offset 0, or `address_space` bytes
// when it never does.
std::variant<std::uint32_t, ProbeFailure> probe_size(int emul, std::uint32_t address_space);

}  // namespace dptest32
