// Every port backend on the bench it is tested on: what it is opened over, how its port is
// made to go away, and whether closing gave back what opening took. A rack-backed rig has
// two emulators behind the port; the ppdev and directio backends reach them through models
// of the kernel they meet on a real machine.
#pragma once

#include <memory>
#include <string>

#include "driverx/backends.h"
#include "driverx/backends/port_io_syscalls.h"
#include "driverx/backends/ppdev_syscalls.h"
#include "driverx/port_backend.h"
#include "sim/kernel/port_io_model.h"
#include "sim/kernel/ppdev_model.h"
#include "sim/model/sim_port.h"
#include "support/temp_rack.h"

namespace pinbus::driverx::testing {

inline constexpr unsigned kBase = 0x378;

// The return line after `pulses` select pulses: each emulator pulls it low once it has
// counted its own pulse; past the end of the chain it reads high again.
inline bool chain_line(int chain, int pulses) {
  return chain >= 1 && (pulses == 0 || pulses > chain);
}

class NullRig {
 public:
  static constexpr bool kCanVanish = false;
  BackendOpen open() {
    return open_null_backend(PinbusConfig{"/cfg", {{"backend", "null"}}}, kBase);
  }
  void vanish() {}
  bool released() const { return true; }
  // Nothing is attached and the return line stays high.
  bool line_after(int /*pulses*/) const { return true; }
};

class RackRig {
 public:
  static constexpr bool kCanVanish = true;
  bool line_after(int pulses) const { return chain_line(2, pulses); }

 protected:
  std::unique_ptr<sim::SimPort> hardware() {
    return std::make_unique<sim::SimPort>(rack_.open(), kBase);
  }
  // The rack can be opened again once the port is closed.
  bool rack_unlocked() const {
    try {
      rack_.open();
      return true;
    } catch (const sim::RackError&) {
      return false;
    }
  }
  vantix::test::TempRack rack_{"0/capacity=0x1000,0/capacity=0x1000"};
};

class SimRig : public RackRig {
 public:
  BackendOpen open() {
    BackendOpen opened = open_sim_backend(
        PinbusConfig{"/cfg", {{"backend", "sim"}, {"rack", rack_.dir().string()}}}, kBase);
    port_ = dynamic_cast<sim::SimPort*>(opened.port.get());
    return opened;
  }
  void vanish() { port_->set(0, "noport", "1"); }
  bool released() const { return rack_unlocked(); }

 private:
  sim::SimPort* port_ = nullptr;
};

class PpdevRig : public RackRig {
 public:
  BackendOpen open() {
    kernel_.reset();  // a new boot of the modelled machine lets go of the rack first
    kernel_ = std::make_shared<sim::PpdevModel>(hardware());
    return open_ppdev_port(kernel_, sim::PpdevModel::kNode, sim::PpdevModel::kNode);
  }
  void vanish() { kernel_->remove_port(); }
  bool released() const { return kernel_->open_files() == 0 && !kernel_->claimed(); }

 private:
  std::shared_ptr<sim::PpdevModel> kernel_;
};

class DirectIoRig : public RackRig {
 public:
  BackendOpen open() {
    io_.reset();
    io_ = std::make_shared<sim::PortIoModel>(hardware(), kBase);
    return open_directio_port(io_, kBase);
  }
  void vanish() { io_->remove_port(); }
  bool released() const { return !io_->any_granted(); }

 private:
  std::shared_ptr<sim::PortIoModel> io_;
};

}  // namespace pinbus::driverx::testing
