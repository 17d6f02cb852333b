// The emulator side of the printer-port bus. It sees only what the host puts on the data
// register and answers on the one return line (status bit 4), as the boards do:
// select pulses and command nibbles clocked by changes of D7, frames ended by D6, serial
// answers, nibble payloads, the firmware and size handshakes and the data streams.
#pragma once

#include <cstdint>

#include "sim/model/rack_state.h"

namespace sim {

class BusModel {
 public:
  // Status register bits other than the return line: idle printer status (not busy,
  // no acknowledge pulse, no error, paper present).
  static constexpr std::uint8_t kStatusIdle = 0xCF;
  static constexpr std::uint8_t kReturnLine = 0x10;

  // `port_present` false models a base address with no port behind it: writes go
  // nowhere and every read floats at 0xFF.
  BusModel(RackState& state, bool port_present);

  void write_data(std::uint8_t value);
  std::uint8_t read_data() const { return port_present_ ? latch_ : 0xFF; }
  std::uint8_t read_status();
  bool port_present() const { return port_present_; }
  // The port appears or goes away while it is open.
  void set_port_present(bool present) { port_present_ = present; }

  // Every port operation ticks the clock the virtual target runs on.
  void tick() { ++ops_; }
  // Brings the target and every emulator's flags up to the present.
  void sync();
  // Call after the chain or the target conditions were changed from outside the bus.
  void external_change();

 private:
  enum class Phase : std::uint8_t {
    kAddress,   // select pulses and a command nibble
    kIgnore,    // nothing listens until the frame ends
    kSerial,    // answer bits, one per clock edge
    kNibbles,   // register load, one nibble per clock edge
    kFirmware,  // firmware channel handshake
    kSize,      // size handshake
    kWrite,     // data write stream
    kRead,      // data read stream
  };

  void end_frame();
  void edge(bool rising, std::uint8_t nibble);
  void address_edge(bool rising, std::uint8_t nibble);
  void command(std::uint8_t code);
  void broadcast(std::uint8_t code);
  void bus_request();

  void start_serial(std::uint32_t answer, int bits);
  void start_nibbles(int max_nibbles);
  void start_stream(Phase phase);
  void serial_edge();
  void nibble_edge(std::uint8_t nibble);
  void firmware_edge(bool rising, std::uint8_t nibble);
  void size_edge(bool rising, std::uint8_t nibble);
  void write_edge(std::uint8_t nibble);
  void read_edge();
  void commit_nibbles();

  std::uint16_t status_word(Emulator& e);
  std::uint32_t captured_address(Emulator& e);
  void advance_target();
  bool presence_level() const;
  std::uint32_t unit_offset() const;
  void next_unit();

  // The return line: `line_` now, `next_line_` after `countdown_` more status reads.
  void drive(bool level) { line_ = next_line_ = level, countdown_ = 0; }
  void drive_later(bool now, bool later, std::uint32_t reads) {
    line_ = now, next_line_ = later, countdown_ = reads;
  }
  void acknowledge();

  RackState& state_;
  bool port_present_;
  std::uint64_t ops_ = 0;
  std::uint8_t latch_ = 0xCF;
  int chain_length_ = 0;

  Phase phase_ = Phase::kAddress;
  int pulses_ = 0;
  std::uint8_t command_ = 0;
  Emulator* emu_ = nullptr;

  bool line_ = false;
  bool next_line_ = false;
  std::uint32_t countdown_ = 0;

  // Serial answer and nibble payloads.
  std::uint32_t value_ = 0;
  int bits_ = 0;
  int position_ = 0;
  int max_nibbles_ = 0;
  int rises_ = 0;
  int falls_ = 0;

  // Data streams.
  std::uint8_t* mem_ = nullptr;
  std::uint32_t mem_mask_ = 0;
  std::uint32_t addr_mask_ = 0;
  int addr_shift_ = 0;  // 1 when the register counts 16-bit units
  int unit_bytes_ = 1;
  std::uint32_t addr_step_ = 1;
  std::uint8_t checksum_ = 0;
  std::uint8_t low_nibble_ = 0;
  bool half_byte_ = false;
  bool corrupt_next_ = false;
  std::uint8_t unit_[2] = {};
  int unit_pos_ = 0;
};

}  // namespace sim
