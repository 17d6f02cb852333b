// Hexadecimal target addresses as the address fields hold them: reading a text as a
// two's-complement 64-bit number, the normalised text, the clamps of the ROM and trigger
// addresses and the shift of a remembered address when the ROM address moves. No widgets.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <limits>

namespace vantix::monitor {

// The highest target address an address field takes.
inline constexpr std::int64_t kMaxTargetAddress = std::numeric_limits<std::int64_t>::max();

// `text` read as hexadecimal, upper or lower case: the digits weighted by 16 to the power of
// their place from the right, summed modulo 2^64 (so 16 digits led by 8..F read negative).
// An empty text reads as 0; a character that is no hexadecimal digit counts as the digit 0.
std::int64_t ReadHexAddress(QStringView text);

// The normalised text of `value`: upper-case hexadecimal with at least two digits; a
// negative value shows its 16 two's-complement digits.
QString HexAddressText(std::int64_t value);

// The ROM address as committed: a negative address or one past `kMaxTargetAddress` - `size`
// becomes that ceiling, so the whole emulated ROM stays inside the address space.
std::int64_t ClampedRomAddress(std::int64_t rom, std::int64_t size);

// `address` remembered for ROM address `old_rom`, moved to ROM address `new_rom`: down by
// the difference but not below `new_rom`, or up by it but not above kMaxTargetAddress.
std::int64_t RebasedAddress(std::int64_t address, std::int64_t old_rom, std::int64_t new_rom);

// One step of the trigger commit. The trigger `trigger` is typed in the target's address
// space; `rom` is the ROM address and `size` the emulated ROM's size. Returns the address
// the field must take before the commit can go on, or nothing when `trigger` is accepted:
// negative -> kMaxTargetAddress; below the ROM -> an offset into it (rom + trigger, capped);
// past the ROM's end -> its end.
struct TriggerCorrection {
  bool needed = false;
  std::int64_t address = 0;
};
TriggerCorrection CorrectTriggerAddress(std::int64_t trigger, std::int64_t rom, std::int64_t size);

}  // namespace vantix::monitor
