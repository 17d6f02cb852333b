// The port-access device the library drives: create, connect to a named configuration,
// map the port range, single and queued port operations, a burst write, unmap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pinbus/driverx/pinbus_config.h"
#include "port_interface/port_backend.h"

namespace pinbus::driverx {

// A queue of port operations run in one driver call. Holds up to kCapacity operations
// inline, so building one never allocates.
class OpQueue {
 public:
  static constexpr std::size_t kCapacity = 64;

  bool queue_outp(unsigned offset, std::uint8_t value) {
    return push({false, static_cast<std::uint8_t>(offset), value, nullptr});
  }
  bool queue_inp(unsigned offset, std::uint8_t* slot) {
    return push({true, static_cast<std::uint8_t>(offset), 0, slot});
  }
  std::span<const PortOp> ops() const { return {ops_.data(), size_}; }

 private:
  bool push(const PortOp& op) {
    if (size_ == kCapacity) return false;
    ops_[size_++] = op;
    return true;
  }
  std::array<PortOp, kCapacity> ops_;
  std::size_t size_ = 0;
};

class Device {
 public:
  // Reads the configuration section `name`. False when there is none; see last_error().
  bool connect(std::string_view name);
  // Opens the configured backend for `count` ports at `base`. False when it cannot.
  bool map_ports(unsigned base, unsigned count, unsigned long& index);
  void unmap_ports(unsigned long index);

  void outp(unsigned offset, std::uint8_t value) { port_->write(offset, value); }
  std::uint8_t inp(unsigned offset) { return port_->read(offset); }
  void execute(const OpQueue& queue) { port_->execute(queue.ops()); }
  void auto_inc_write(unsigned offset, std::span<const std::uint8_t> bytes) {
    port_->write_burst(offset, bytes);
  }

  const std::string& last_error() const { return error_; }

 private:
  std::unique_ptr<PinbusConfig> config_;
  std::unique_ptr<PortBackend> port_;
  std::string error_;
};

}  // namespace pinbus::driverx
