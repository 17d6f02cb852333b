// One emulator of the chain: identity, settings, fault knobs and live state, and the
// facts that follow from its type code.
#pragma once

#include <cstdint>
#include <span>

namespace sim {

// How the identity answer is laid out: early boards flag type and version in the low
// nibble; later ones send the identity byte in bits 12-19.
enum class Layout : std::uint8_t { kEarly, kLate };

// What the hardware of a type can do.
struct Capabilities {
  bool memory = false;       // holds a ROM image (types 0-3)
  bool word_data = false;    // 16-bit units
  bool word_addr = false;    // the address register counts 16-bit units
  int addr_bits = 20;        // width of the address register in address units
  bool snapshot = false;     // captured address
  bool trigger = false;      // trigger match
  bool arbitration = false;  // shares the memory with a running target
  bool control = false;      // drives four control lines
  bool sized = false;        // configurable emulated size
  bool firmware = false;     // firmware channel handshake
  bool timing = false;       // loads a timing word
};

Capabilities capabilities(int type, int mod);

inline constexpr int kMaxEmulators = 32;
inline constexpr unsigned kFirstSizeBytes = 4096;  // size code 0

struct Emulator {
  // Identity (type, largest size code and capacity are fixed when the rack is created,
  // because they size the memory file).
  int type = 0;
  int version = 1;
  Layout layout = Layout::kLate;
  int mod = 0;
  int fw = 0;
  std::uint32_t serial = 0;
  int max_code = 0;             // largest size code (types 2 and 3)
  int size_code = 0;            // size code in force (types 2 and 3)
  std::uint32_t capacity = 0;   // bytes (types 0 and 1)
  std::uint8_t raw_target = 0;  // firmware channel 0
  std::uint8_t raw_ref = 0;     // firmware channel 1
  std::uint8_t power = 3;       // bit 0 enough power, bit 1 target voltage adequate
  std::uint8_t inputs = 0;      // four status input lines

  // Live state kept between processes.
  std::uint32_t address = 0;  // address register, in the emulator's address units
  std::uint16_t timing = 0;
  std::uint8_t control = 0;
  std::uint8_t arb_mode = 0;
  bool present = true;
  bool capture_waiting = false;
  bool trigger_hit = false;

  // Fault knobs.
  static constexpr int kAlways = -1;
  int corrupt_streams = 0;  // write streams still to corrupt; kAlways
  bool never_ready = false;
  bool never_ack = false;
  std::uint32_t unplug_after = 0;  // commands it takes before it drops off; 0 = never
  std::uint16_t status_xor = 0;    // bits flipped in every status word it answers
  std::uint32_t ack_delay = 2;     // status reads before an acknowledge
  std::uint32_t arb_delay = 2;     // status reads before ready while the target runs

  // Per process, not kept.
  std::uint32_t commands_seen = 0;
  std::uint64_t fetch_mark = 0;  // target fetches already reflected in the two flags
  std::span<std::uint8_t> memory;

  // The defaults of a freshly plugged emulator of `type` at chain position `position`.
  static Emulator make(int type, int position);

  Capabilities caps() const { return capabilities(type, mod); }
  // Size of the memory file: everything the board holds.
  std::uint32_t memory_bytes() const;
  // Bytes currently emulated (addresses wrap at this size).
  std::uint32_t emulated_bytes() const;
  // Width of the address register, in bits.
  int address_bits() const { return caps().addr_bits; }
  // The 20-bit answer to the identity command, given the live status word.
  std::uint32_t identity_answer(std::uint16_t status_word) const;
  // Value and width of firmware channel `channel`.
  std::uint32_t channel_value(int channel) const;
  static int channel_bits(int channel) { return channel == 3 ? 32 : 8; }
};

}  // namespace sim
