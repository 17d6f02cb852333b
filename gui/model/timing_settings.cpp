/*
 * Packs the timing settings into the hardware's timing word, and reads and writes them as keys of
 * one ini section. read_timing and write_timing use the same keys, so a section written by one
 * reads back through the other. A key that is absent takes the value of a default-constructed
 * TVXtiming.
 */
#include "gui/model/timing_settings.h"

#include "gui/model/records/storage_keys.h"
#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {

namespace keys = records::keys;

namespace {

using records::keys::key;

// Each level has two bits in the word, so it may only hold 0..3.
constexpr platform::ValueRange<std::uint16_t> kLevelRange{0, 3};

// Returns the flag's mask at `position`, or 0 when the flag is off.
std::uint16_t bit(bool on, int position) {
  return static_cast<std::uint16_t>(on ? 1u << position : 0u);
}

}  // namespace

std::uint16_t TimingWord(const TVXtiming& t) {
  // The levels are checked before any shift, so an out-of-range value throws instead of setting
  // bits in a neighbouring field.
  const std::uint16_t filter = platform::checked_range(t.filter_delay, kLevelRange);
  const std::uint16_t ale_delay = platform::checked_range(t.ale_delay, kLevelRange);
  const std::uint16_t ale_mode = platform::checked_range(t.ale_mode, kLevelRange);
  // Example: the default record (three filters on, ale_mode 1, both levels 0) gives 8 | 1<<6 |
  // 1<<8 | 1<<9 = 0x348.
  return static_cast<std::uint16_t>(
      filter | bit(t.control_filter, 3) | ale_delay << 4 | ale_mode << 6 | bit(t.ale_filter, 8) |
      bit(t.latch_byte_enables, 9) | bit(t.fast_oe, 10) | bit(t.fast_cs, 11));
}

TVXtiming read_timing(const platform::IniFile& ini, QStringView section) {
  // A default-constructed record gives each key its fallback value.
  const TVXtiming d;
  TVXtiming t;
  t.control_filter = ini.read_bool(section, key(keys::kControlFilter), d.control_filter);
  t.latch_byte_enables = ini.read_bool(section, key(keys::kLatchByteEnables), d.latch_byte_enables);
  t.ale_filter = ini.read_bool(section, key(keys::kAleFilter), d.ale_filter);
  t.fast_oe = ini.read_bool(section, key(keys::kFastOe), d.fast_oe);
  t.fast_cs = ini.read_bool(section, key(keys::kFastCs), d.fast_cs);
  t.ale_mode = ini.read_int(section, key(keys::kAleMode), d.ale_mode);
  t.ale_delay = ini.read_int(section, key(keys::kAleDelay), d.ale_delay);
  t.filter_delay = ini.read_int(section, key(keys::kFilterDelay), d.filter_delay);
  return t;
}

void write_timing(platform::IniFile& ini, QStringView section, const TVXtiming& t) {
  ini.write_bool(section, key(keys::kControlFilter), t.control_filter);
  ini.write_bool(section, key(keys::kLatchByteEnables), t.latch_byte_enables);
  ini.write_bool(section, key(keys::kAleFilter), t.ale_filter);
  ini.write_bool(section, key(keys::kFastOe), t.fast_oe);
  ini.write_bool(section, key(keys::kFastCs), t.fast_cs);
  ini.write_int(section, key(keys::kAleMode), t.ale_mode);
  ini.write_int(section, key(keys::kAleDelay), t.ale_delay);
  ini.write_int(section, key(keys::kFilterDelay), t.filter_delay);
}

}  // namespace vantix::model
