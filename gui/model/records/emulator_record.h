// One emulator's record: where it sits on the bus, what it is, how it is configured and
// what the hardware monitor last showed for it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace vantix::model::records {

// The bytes of the monitor cache, all voltages in tenths of a volt.
enum MonitorCacheByte : std::size_t {
  kTargetVolts = 0,         // target voltage as last read
  kTargetVoltsDrawn = 1,    // target voltage the monitor last drew
  kTargetWarningShown = 2,  // the low-target-voltage warning was shown
  kEmulatorVolts = 3,       // emulator supply voltage as last read
  kEmulatorVoltsDrawn = 4,  // supply voltage the monitor last drew
  kEmulatorWarningShown = 5,
  kMonitorCacheSize = 6,
};

// Fields in their storage order. Created zeroed; detection fills the identity fields.
struct TVXemcfg {
  std::int32_t unit = 0;              // bus position, 1-based; 0 = none
  std::int32_t configured_size = 0;   // bytes the emulator is to present, a multiple of 1024
  std::int32_t capacity = 0;          // memory in bytes; -1 when the model cannot report it
  std::int32_t type_code = 0;         // model code: 0, 1 Tessel II, 2 BR3, 3 Tessel III
  std::uint8_t module_option = 0;     // cable module of a Tessel III (PXM-8, -16, -2x8, -C)
  std::uint8_t monitor_capable = 0;   // 1: snapshot, trigger, control lines and arbitration
  std::int32_t silicon_id = 0;        // low three bits of the identity word; -1 when none
  std::int32_t serial_number = 0;     // -1 when the model cannot report it
  std::int32_t firmware_version = 0;  // -1 when the model cannot report it
  std::array<std::uint8_t, kMonitorCacheSize> monitor_cache{};
  QString rom_address_text;  // hexadecimal ROM address as typed in the monitor
};

}  // namespace vantix::model::records
