// What the bus tells about one emulator: its identity record and, where the model has
// them, the firmware channels (sizes, voltages, power status).
#pragma once

#include <optional>
#include <string>

namespace dptest32 {

struct Voltages {
  int target_tenths = 0;  // tenths of a volt; below 1.0 V reads 0
  int supply_tenths = 0;
};

struct EmulatorIdentity {
  int emul = 0;  // bus position from 1
  int type_code = 0;
  int hw_version = 0;
  int module_option = 0;  // Tessel III only
  int firmware = 0;       // firmware identifier, as a signed byte (-1: unreadable)
  long serial = 0;        // 0 when unknown
  bool memory = false;    // a memory emulator
  bool pic_tool = false;
  bool word_data = false;
  int addr_lines = 0;
  bool has_firmware = false;
  bool sized = false;                // capacity and current size come from the firmware
  bool has_volt = false;             // voltages and power status can be read
  int capacity_kib = -1;             // -1: not reported
  int current_kib = -1;              // -1: not reported
  std::optional<Voltages> voltages;  // models with voltage readings, when readable
  int power_status = -1;             // bit 0 enough power, bit 1 target voltage adequate
  std::string features;              // comma-separated capabilities
  bool bus_lost = false;             // a command answered with a selection failure
};

// Reads everything the bus offers about emulator `emul` of the open port.
EmulatorIdentity identify(int emul);

// Prints the identity as a block of the report.
void print_identity(const EmulatorIdentity& identity);

}  // namespace dptest32
