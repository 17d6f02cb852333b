// The host's side of the bus, as small as the tests need: framing, nibbles, serial
// reads, handshakes. Drives any port backend; here, the simulated rack.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "port_interface/port_backend.h"
#include "sim/model/sim_port.h"
#include "support/temp_rack.h"

namespace vantix::test {

class BusHost {
 public:
  static constexpr int kTimedOut = -1;
  static constexpr int kPolls = 1000;  // status reads before a handshake gives up

  explicit BusHost(pinbus::driverx::PortBackend& port) : port_(port) {}

  void out(std::uint8_t v) { port_.write(0, v); }
  bool line() { return (port_.read(1) & 0x10) != 0; }
  void deselect() {
    out(0x4F);
    out(0xCF);
  }
  void pulse() {
    out(0x00);
    out(0x80);
  }
  void select(int emul) {
    deselect();
    for (int i = 0; i < emul; ++i) pulse();
  }
  void command(int emul, std::uint8_t code) {
    select(emul);
    out(code);
  }

  // Counts the chain the way the library does.
  int count_chain() {
    deselect();
    if (!line()) return 0;
    int count = -1;
    for (int k = 0; k < 32 && count < 0; ++k) {
      pulse();
      if (line()) count = k;
    }
    deselect();
    return count < 0 ? 0 : count;
  }

  // One queued driver call: `bits` clock edges with `code` on D0-D3, a status read after
  // each; first bit most significant.
  std::uint32_t read_bits(std::uint8_t code, int bits) {
    std::vector<std::uint8_t> slots(static_cast<std::size_t>(bits));
    std::vector<pinbus::driverx::PortOp> ops;
    for (int i = 0; i < bits; ++i) {
      ops.push_back({false, 0, static_cast<std::uint8_t>(i % 2 ? code : code | 0x80), nullptr});
      ops.push_back({true, 1, 0, &slots[static_cast<std::size_t>(i)]});
    }
    port_.execute(ops);
    std::uint32_t v = 0;
    for (std::uint8_t s : slots) v = v << 1 | ((s >> 4) & 1);
    return v;
  }

  // Nibbles of `value`, least significant first, the first on a rising clock.
  void nibbles(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i, value >>= 4)
      out(static_cast<std::uint8_t>((value & 0xF) | (i % 2 ? 0 : 0x80)));
  }

  int wait_ack() {
    for (int i = 0; i < kPolls; ++i)
      if (!line()) return 0;
    deselect();
    return kTimedOut;
  }
  int wait_ready() {
    out(0x0F);
    for (int i = 0; i < kPolls; ++i)
      if (line()) return 0;
    return kTimedOut;
  }

  std::uint32_t identity(int emul) {
    command(emul, 0xD);
    const std::uint32_t v = read_bits(0xD, 20);
    out(0xCF);
    return v;
  }
  std::uint32_t status(int emul, int type) {
    const std::uint8_t code = type <= 1 ? 0xD : 0xE;
    command(emul, code);
    const std::uint32_t v = read_bits(code, 12);
    out(0xCF);
    return v;
  }
  std::uint32_t captured(int emul, int addr_bits) {
    command(emul, 0xB);
    const std::uint32_t v = read_bits(0xB, addr_bits);
    deselect();
    return v;
  }
  // Loads the address register with `nibble_count` nibbles (5 for 20 lines, 7 for 25).
  void set_address(int emul, std::uint32_t value, int nibble_count) {
    command(emul, 0xC);
    nibbles(value, nibble_count);
    deselect();
  }
  void set_nibble(int emul, std::uint8_t code, std::uint8_t value) {
    command(emul, code);
    out(static_cast<std::uint8_t>((value & 0xF) | 0x80));
    deselect();
  }
  void reset_target(bool hold) {
    deselect();
    out(hold ? 0x03 : 0x02);
    if (hold) {
      line();
      line();
    }
    out(0xCF);
  }

  // The byte stream of a data write in one burst, then the checksum nibble: true when
  // the emulator's answer agrees with the host's checksum.
  bool write_stream(int emul, std::span<const std::uint8_t> bytes) {
    command(emul, 0xA);
    std::vector<std::uint8_t> burst;
    std::uint8_t sum = 0xF6;
    for (std::uint8_t b : bytes) {
      burst.push_back(static_cast<std::uint8_t>((b & 0xF) | 0x80));
      burst.push_back(static_cast<std::uint8_t>(b >> 4));
      sum = static_cast<std::uint8_t>(sum - (b & 0xF) - (b >> 4));
    }
    port_.write_burst(0, burst);
    out(static_cast<std::uint8_t>((sum & 0xF) | 0x80));
    const bool agreed = line() == ((sum & 1) != 0);
    deselect();
    return agreed;
  }
  std::vector<std::uint8_t> read_stream(int emul, std::size_t count) {
    command(emul, 0x9);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i)
      bytes.push_back(static_cast<std::uint8_t>(read_bits(0x9, 8)));
    out(0xCF);
    return bytes;
  }

  // The firmware channel handshake; kTimedOut when an acknowledge does not come.
  std::int64_t read_channel(int emul, std::uint8_t channel, int bits) {
    command(emul, 0x6);
    if (wait_ack()) return kTimedOut;
    out(static_cast<std::uint8_t>(channel | 0x80));
    if (wait_ack()) return kTimedOut;
    out(0x00);
    std::int64_t v = 0;
    for (int i = 0; i < bits; ++i) {
      out(0x80);
      if (wait_ack()) return kTimedOut;
      out(0x00);
      v = v << 1 | (line() ? 1 : 0);
    }
    out(0x80);
    if (wait_ack()) return kTimedOut;
    out(0x00);
    out(0xCF);
    return v;
  }
  int set_size(int emul, std::uint8_t code) {
    command(emul, 0x7);
    if (wait_ack()) return kTimedOut;
    out(static_cast<std::uint8_t>(code | 0x80));
    if (wait_ack()) return kTimedOut;
    deselect();
    return 0;
  }

 private:
  pinbus::driverx::PortBackend& port_;
};

// A rack in a temporary folder with the port open on it.
struct SimBus {
  explicit SimBus(std::string_view chain, unsigned base = 0x378)
      : rack(chain), port(std::make_unique<sim::SimPort>(rack.open(), base)), host(*port) {}
  // Closes the port: the rack is saved and unlocked, the trace written.
  void close() { port.reset(); }

  TempRack rack;
  std::unique_ptr<sim::SimPort> port;
  BusHost host;
};

}  // namespace vantix::test
