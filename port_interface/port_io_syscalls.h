// The calls the directio backend makes: ioperm(2) and the processor's port instructions,
// as a table it is handed: this machine's, or a model of an I/O space with a simulated rack
// at one address.
#pragma once

#include <cstdint>

namespace pinbus::driverx {

class PortIoSyscalls {
 public:
  virtual ~PortIoSyscalls() = default;
  virtual int ioperm(unsigned long from, unsigned long count, bool on) = 0;  // 0 or -errno
  virtual std::uint8_t inb(std::uint16_t port) = 0;
  virtual void outb(std::uint8_t value, std::uint16_t port) = 0;
};

}  // namespace pinbus::driverx
