/*
 * Turns the driver's port calls into simulated register accesses. Every access goes through put or
 * get, which time it, tick the bus clock, count it and trace it if asked, before data-register
 * traffic reaches the bus model. Each driver entry point counts one call, so a queue or burst of
 * many operations counts once. A setting changed while the port is open syncs the bus first and
 * then reports the change.
 */
#include "sim/model/sim_port.h"

#include <exception>
#include <iostream>

#include "sim/model/rack_state.h"

namespace sim {

// bus_ is built with port_here(), which reads base_ and state_, so those members must stay
// declared before bus_.
SimPort::SimPort(Rack rack, unsigned base)
    : rack_(std::move(rack)),
      base_(base),
      state_(rack_.state()),
      counters_(state_.counters),
      bus_(state_, port_here()),
      tracing_(state_.rack.trace) {}

SimPort::~SimPort() {
  // Syncing brings the target's fetch count and the emulators' flags up to the last operation
  // before the rack is saved.
  bus_.sync();
  if (!tracing_) return;
  try {
    trace_.save(rack_.dir() / "trace.txt");
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  }
}

bool SimPort::port_here() const {
  return base_ == state_.rack.port && !state_.rack.no_port;
}

void SimPort::set(int emul, std::string_view key, std::string_view value) {
  // Syncing first accounts for the operations already done under the old settings.
  bus_.sync();
  rack_.set(emul, key, value);
  bus_.set_port_present(port_here());
  bus_.external_change();
}

void SimPort::put(unsigned offset, std::uint8_t value) {
  const AccessCycle cycle(timeline_, state_.rack.port_ns);
  bus_.tick();
  if (tracing_) trace_.write(offset, value);
  if (offset == pinbus::driverx::kDataReg) {
    ++counters_.data_writes;
    bus_.write_data(value);
  } else if (offset == pinbus::driverx::kControlReg) {
    ++counters_.control_writes;
    control_ = value;
  }
  // The status register takes no writes.
}

std::uint8_t SimPort::get(unsigned offset) {
  const AccessCycle cycle(timeline_, state_.rack.port_ns);
  bus_.tick();
  // Offsets with no register, and the control register of an absent port, read 0xFF.
  std::uint8_t value = 0xFF;
  switch (offset) {
    case pinbus::driverx::kDataReg:
      ++counters_.data_reads;
      value = bus_.read_data();
      break;
    case pinbus::driverx::kStatusReg:
      ++counters_.status_reads;
      value = bus_.read_status();
      break;
    case pinbus::driverx::kControlReg:
      ++counters_.control_reads;
      if (bus_.port_present()) value = control_;
      break;
    default:
      break;
  }
  if (tracing_) trace_.read(offset, value);
  return value;
}

void SimPort::write(unsigned offset, std::uint8_t value) {
  ++counters_.driver_calls;
  put(offset, value);
}

std::uint8_t SimPort::read(unsigned offset) {
  ++counters_.driver_calls;
  return get(offset);
}

void SimPort::execute(std::span<const pinbus::driverx::PortOp> ops) {
  ++counters_.driver_calls;
  if (tracing_) trace_.queue(ops.size());
  for (const pinbus::driverx::PortOp& op : ops) {
    if (op.is_read)
      *op.slot = get(op.offset);
    else
      put(op.offset, op.value);
  }
}

void SimPort::write_burst(unsigned offset, std::span<const std::uint8_t> bytes) {
  ++counters_.driver_calls;
  if (tracing_) trace_.burst(bytes.size());
  for (std::uint8_t b : bytes) put(offset, b);
}

}  // namespace sim
