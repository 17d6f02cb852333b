/*
 * Converts between raw channel bytes and tenths of a volt with the host's formulas in both
 * directions, so the readings made here decode to the voltage intended.
 */
#include "sim/model/voltage_readings.h"

#include <cmath>

#include "sim/model/emulator.h"

namespace sim {

namespace {

// References below 13 read as 13 on the host.
int reference(std::uint8_t raw_ref) {
  return raw_ref < 13 ? 13 : raw_ref;
}

}  // namespace

int supply_tenths(std::uint8_t raw_ref) {
  float y = 3136.0f / static_cast<float>(reference(raw_ref));
  // Rounds half up before truncating: 3136 / 95 = 33.01 gives 33.
  if (y - std::floor(y) >= 0.5f) y += 1.0f;
  return static_cast<int>(y);
}

int target_tenths(std::uint8_t raw_target, std::uint8_t raw_ref) {
  float x = 24.5f * raw_target / static_cast<float>(reference(raw_ref)) + 3.0f;
  if (x - std::floor(x) >= 0.5f) x += 1.0f;
  return x < 10.0f ? 0 : static_cast<int>(x);
}

std::optional<std::uint8_t> raw_ref_for(int supply_tenths) {
  // lround takes the nearest byte: 33 tenths gives 3136 / 33 = 95.03, so 95, which converts back
  // to 33.
  const long raw = supply_tenths > 0 ? std::lround(3136.0 / supply_tenths) : 0;
  if (raw < 13 || raw > 255) return std::nullopt;
  return static_cast<std::uint8_t>(raw);
}

std::optional<std::uint8_t> raw_target_for(int target_tenths, std::uint8_t raw_ref) {
  // Below 1.0 V the host reads 0.
  const long raw =
      target_tenths < 10 ? 0 : std::lround((target_tenths - 3.0) * reference(raw_ref) / 24.5);
  if (raw > 255) return std::nullopt;
  return static_cast<std::uint8_t>(raw);
}

int nominal_supply_tenths(int type) {
  return capabilities(type, 0).firmware ? 33 : 50;
}

}  // namespace sim
