// The raw voltage readings of firmware channels 0 (target) and 1 (reference) and the volts
// the host makes of them (dp_get_voltages), in tenths of a volt; and the supply each board
// runs at.
#pragma once

#include <cstdint>
#include <optional>

namespace sim {

// The host's conversion of the raw readings.
int supply_tenths(std::uint8_t raw_ref);
int target_tenths(std::uint8_t raw_target, std::uint8_t raw_ref);

// The raw readings that the host converts to a voltage, or nothing beyond the channel's
// range: a supply of 1.3..24.1 V, a target voltage the reference leaves room for.
std::optional<std::uint8_t> raw_ref_for(int supply_tenths);
std::optional<std::uint8_t> raw_target_for(int target_tenths, std::uint8_t raw_ref);

// The supply a board of `type` gives out as it leaves the factory. Boards with a firmware
// channel report it and run at 3.3 V, inside the band the hardware monitor accepts
// (3.1..3.4 V); the others have no voltage channel, and their readings stay at the 5.0 V
// the rack has always given them.
int nominal_supply_tenths(int type);

// The target voltage of a fresh rack: a 5.0 V board.
inline constexpr int kNominalTargetTenths = 50;

}  // namespace sim
