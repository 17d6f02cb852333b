#include "sim/model/emulator.h"

#include "sim/model/voltage_readings.h"

namespace sim {

Capabilities capabilities(int type, int mod) {
  Capabilities c;
  switch (type) {
    case 0:  // Tessel II, 8 bit
    case 1:  // Tessel II, 16 bit, word addressed
      c.memory = true;
      c.word_data = c.word_addr = (type == 1);
      c.snapshot = c.trigger = c.arbitration = c.control = true;
      break;
    case 2:  // BR3
      c.memory = c.sized = c.firmware = true;
      break;
    case 3:  // Tessel III; a plug-in module other than 0 gives a byte-addressed 16-bit path
      c.memory = true;
      c.word_data = (mod != 0);
      c.addr_bits = 25;
      c.snapshot = c.trigger = c.arbitration = c.control = true;
      c.sized = c.firmware = c.timing = true;
      break;
    default:  // PIC tool and unknown boards only identify themselves
      break;
  }
  return c;
}

Emulator Emulator::make(int type, int position) {
  Emulator e;
  e.type = type;
  e.layout = type <= 1 ? Layout::kEarly : Layout::kLate;
  if (type == 0) e.capacity = 1u << 20;
  if (type == 1) e.capacity = 2u << 20;
  if (type == 2) e.max_code = e.size_code = 7;
  if (type == 3) e.max_code = e.size_code = 8;
  if (e.caps().firmware) {
    e.fw = 2;
    e.serial = 10000 + static_cast<std::uint32_t>(position);
  }
  // The board's own supply and a 5.0 V target, as the host converts the raw readings.
  e.raw_ref = raw_ref_for(nominal_supply_tenths(type)).value();
  e.raw_target = raw_target_for(kNominalTargetTenths, e.raw_ref).value();
  return e;
}

std::uint32_t Emulator::memory_bytes() const {
  if (!caps().memory) return 0;
  return caps().sized ? kFirstSizeBytes << max_code : capacity;
}

std::uint32_t Emulator::emulated_bytes() const {
  if (!caps().memory) return 0;
  return caps().sized ? kFirstSizeBytes << size_code : capacity;
}

std::uint32_t Emulator::identity_answer(std::uint16_t status_word) const {
  if (layout == Layout::kEarly) {
    // Bit 2 is always set so the low nibble is never zero.
    const std::uint32_t id = 0x4u | (version == 2 ? 0x2u : 0u) | (type == 1 ? 0x1u : 0u);
    return (std::uint32_t{status_word} & 0xFFFu) << 8 | id;
  }
  const std::uint32_t id_byte = static_cast<std::uint32_t>(type << 3 | (version - 1)) & 0xFFu;
  return id_byte << 12 | (static_cast<std::uint32_t>(mod) & 0xFu) << 8;
}

std::uint32_t Emulator::channel_value(int channel) const {
  switch (channel) {
    case 0:
      return raw_target;
    case 1:
      return raw_ref;
    case 2:
      return power;
    case 3:
      return type == 2 && fw == 1 ? 0 : serial;  // that firmware has no serial number
    case 5:
      return static_cast<std::uint32_t>(max_code);
    case 6:
      return static_cast<std::uint32_t>(size_code);
    case 7:
      return static_cast<std::uint32_t>(fw);
    default:
      return 0;
  }
}

}  // namespace sim
