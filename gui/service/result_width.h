// How the emulator service reads the bus library's results: most as 16-bit signed numbers,
// the captured address and the serial number as 32-bit numbers.
#pragma once

#include <cstdint>

namespace vantix::service {

// Library result codes.
inline constexpr int kTimeout = -1;           // time-out, or a feature the emulator lacks
inline constexpr int kChecksumMismatch = -2;  // block writes; pb_init: no port-access device
inline constexpr int kBusLost = -10;          // selection failed: the chain is not what it was

inline constexpr std::int16_t as_i16(long result) {
  return static_cast<std::int16_t>(result);
}

inline constexpr std::int32_t as_i32(long result) {
  return static_cast<std::int32_t>(result);
}

}  // namespace vantix::service
