// The x86 I/O space as a process sees it, with a simulated port at one base address:
// ioperm opens ranges to a process that holds CAP_SYS_RAWIO (EPERM otherwise; giving
// ports up is always allowed), and inb/outb reach the port's three registers. Addresses
// with nothing behind them, or a port that went away, float at 0xFF. An instruction on a
// port the process was not granted would kill it; the model throws PortIoFault instead.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "port_interface/port_backend.h"
#include "port_interface/port_io_syscalls.h"

namespace sim {

struct PortIoFault : std::logic_error {
  using std::logic_error::logic_error;
};

class PortIoModel final : public pinbus::driverx::PortIoSyscalls {
 public:
  static constexpr unsigned kIoSpace = 0x10000;

  // `hardware` answers for the three registers at `base`.
  PortIoModel(std::unique_ptr<pinbus::driverx::PortBackend> hardware, unsigned base);

  int ioperm(unsigned long from, unsigned long count, bool on) override;
  std::uint8_t inb(std::uint16_t port) override;
  void outb(std::uint8_t value, std::uint16_t port) override;

  // The process runs without CAP_SYS_RAWIO (an ordinary user).
  void drop_raw_io() { raw_io_ = false; }
  void remove_port() { removed_ = true; }
  bool any_granted() const { return granted_.any(); }

 private:
  void check_granted(std::uint16_t port, const char* instruction) const;
  bool reaches_port(std::uint16_t port) const;

  std::unique_ptr<pinbus::driverx::PortBackend> hardware_;
  unsigned base_;
  bool raw_io_ = true;
  bool removed_ = false;
  std::bitset<kIoSpace> granted_;
};

}  // namespace sim
