/*
 * Models how a process reaches x86 I/O ports. ioperm records granted ports in a bitset, and
 * inb/outb check that grant first. Ports in the three-register window at the base go to the
 * wrapped backend as offsets from the base. Other ports, and every port after remove_port, read as
 * floating and ignore writes.
 */
#include "support/kernel/port_io_model.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

namespace sim {

namespace {

constexpr unsigned kRegisters = 3;
constexpr std::uint8_t kFloating = 0xFF;

}  // namespace

PortIoModel::PortIoModel(std::unique_ptr<pinbus::driverx::PortBackend> hardware, unsigned base)
    : hardware_(std::move(hardware)), base_(base) {}

int PortIoModel::ioperm(unsigned long from, unsigned long count, bool on) {
  // The first test catches unsigned wraparound. For example, from 0xFFF0 with count 0x20 ends at
  // 0x10010, which is past kIoSpace, so the call gives EINVAL and no grant changes.
  if (from + count < from || from + count > kIoSpace) return -EINVAL;
  // Revoking ports works without the capability.
  if (on && !raw_io_) return -EPERM;
  for (unsigned long port = from; port < from + count; ++port) granted_[port] = on;
  return 0;
}

void PortIoModel::check_granted(std::uint16_t port, const char* instruction) const {
  if (granted_[port]) return;
  char text[96];
  std::snprintf(text, sizeof text, "%s on port 0x%x without ioperm: the process would be killed",
                instruction, static_cast<unsigned>(port));
  throw PortIoFault(text);
}

bool PortIoModel::reaches_port(std::uint16_t port) const {
  return !removed_ && port >= base_ && port < base_ + kRegisters;
}

std::uint8_t PortIoModel::inb(std::uint16_t port) {
  check_granted(port, "inb");
  // For example, with base 0x378, port 0x37A reaches register 2 and port 0x37B reads 0xFF.
  return reaches_port(port) ? hardware_->read(port - base_) : kFloating;
}

void PortIoModel::outb(std::uint8_t value, std::uint16_t port) {
  check_granted(port, "outb");
  if (reaches_port(port)) hardware_->write(port - base_, value);
}

}  // namespace sim
