// A printer port with a simulated rack behind it: the port backend of the sim driver.
// It owns the open rack, counts every operation, records a trace when the rack asks for
// one, and feeds the bus model.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "port_interface/port_backend.h"
#include "sim/model/access_cycle.h"
#include "sim/model/bus_model.h"
#include "sim/model/port_trace.h"
#include "sim/rack/rack.h"

namespace sim {

class SimPort final : public pinbus::driverx::PortBackend {
 public:
  // The port at I/O base `base`; only the rack's own port address (and only without
  // its no-port knob) has the rack behind it.
  SimPort(Rack rack, unsigned base);
  ~SimPort() override;  // writes the trace, then the rack saves and unlocks
  SimPort(const SimPort&) = delete;
  SimPort& operator=(const SimPort&) = delete;

  void write(unsigned offset, std::uint8_t value) override;
  std::uint8_t read(unsigned offset) override;
  void execute(std::span<const pinbus::driverx::PortOp> ops) override;
  void write_burst(unsigned offset, std::span<const std::uint8_t> bytes) override;

  Rack& rack() { return rack_; }
  // Changes a setting while the port is open (the target and chain follow at once).
  void set(int emul, std::string_view key, std::string_view value);

 private:
  void put(unsigned offset, std::uint8_t value);
  std::uint8_t get(unsigned offset);

  bool port_here() const;

  Rack rack_;
  unsigned base_;
  RackState& state_;
  Counters& counters_;
  BusModel bus_;
  std::uint8_t control_ = 0;
  bool tracing_;
  PortTrace trace_;
  PortTimeline timeline_;
};

}  // namespace sim
