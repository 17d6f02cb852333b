/*
 * Opens the three port registers at an I/O base for direct inb/outb access and wraps them as a
 * PortBackend. open_directio_backend fetches the processor's port calls through processor_port_io,
 * refuses when there are none, and hands them to open_directio_port. That function checks the
 * range, asks the kernel for permission with ioperm, and only then builds a DirectIoPort. The port
 * keeps the calls object and returns the permission in its destructor.
 */
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
// Set only on x86 targets that ship <sys/io.h>; elsewhere processor_port_io returns null.
#define PINBUS_HAVE_PORT_IO 1
#endif

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/message_text.h"
#include "port_interface/port_io_syscalls.h"

namespace pinbus::driverx {

namespace {

constexpr unsigned kPortCount = 3;
// The x86 I/O space holds 0x10000 ports, so the highest base whose three registers all fit is
// 0xFFFD.
constexpr unsigned kIoSpaceSize = 0x10000;

#ifdef PINBUS_HAVE_PORT_IO
class ProcessorPortIo final : public PortIoSyscalls {
 public:
  int ioperm(unsigned long from, unsigned long count, bool on) override {
    // Returns 0 or the negated errno, so open_directio_port can test for ENOSYS without reading
    // errno afterwards.
    return ::ioperm(from, count, on ? 1 : 0) == 0 ? 0 : -errno;
  }
  std::uint8_t inb(std::uint16_t port) override { return ::inb(port); }
  void outb(std::uint8_t value, std::uint16_t port) override { ::outb(value, port); }
};
#endif

// Direct port instructions on the three registers, once the kernel has opened them to this
// process with ioperm. No system call per access: the fastest path to the port.
class DirectIoPort final : public PortBackend {
 public:
  DirectIoPort(std::shared_ptr<PortIoSyscalls> io, unsigned base)
      : io_(std::move(io)), base_(base) {}
  DirectIoPort(const DirectIoPort&) = delete;
  DirectIoPort& operator=(const DirectIoPort&) = delete;
  // Gives back the permission granted in open_directio_port; the result is ignored.
  ~DirectIoPort() override { io_->ioperm(base_, kPortCount, false); }

  void write(unsigned offset, std::uint8_t value) override { io_->outb(value, address(offset)); }
  std::uint8_t read(unsigned offset) override { return io_->inb(address(offset)); }

 private:
  std::uint16_t address(unsigned offset) const {
    // After open_directio_port's check the base is at most 0xFFFD, so base plus a register offset
    // of 0 to 2 fits in 16 bits.
    return static_cast<std::uint16_t>(base_ + offset);
  }

  std::shared_ptr<PortIoSyscalls> io_;
  unsigned base_;
};

}  // namespace

std::shared_ptr<PortIoSyscalls> processor_port_io() {
#ifdef PINBUS_HAVE_PORT_IO
  return std::make_shared<ProcessorPortIo>();
#else
  return nullptr;
#endif
}

BackendOpen open_directio_port(std::shared_ptr<PortIoSyscalls> io, unsigned base) {
  const std::string range = hex_address(base) + "-" + hex_address(base + kPortCount - 1);
  // For example, base 0xFFFE would need ports up to 0x10000 and is refused, while 0x378 passes.
  if (base > kIoSpaceSize - kPortCount)
    return {nullptr, "port range " + range + " lies outside the x86 I/O space (0x0-0xffff)"};
  if (const int result = io->ioperm(base, kPortCount, true); result != 0) {
    // ioperm reports failure as -errno; negating it gives the errno value to match and describe.
    const int err = -result;
    if (err == ENOSYS)  // kernels built without CONFIG_X86_IOPL_IOPERM
      return {nullptr, "ioperm is not available for " + range +
                           ": this kernel has no I/O port permission support (" + errno_text(err) +
                           "); use the ppdev backend"};
    return {nullptr, "ioperm refused for " + range + ": needs root or CAP_SYS_RAWIO (" +
                         errno_text(err) + ")"};
  }
  // The calls object moves into the port so the destructor can still drop the permission.
  return {std::make_unique<DirectIoPort>(std::move(io), base), {}};
}

BackendOpen open_directio_backend(const PinbusConfig& /*config*/, unsigned base) {
  std::shared_ptr<PortIoSyscalls> io = processor_port_io();
  if (!io)
    return {nullptr,
            "the directio backend is not available on this machine: it needs x86 port I/O "
            "(use the ppdev backend)"};
  return open_directio_port(std::move(io), base);
}

}  // namespace pinbus::driverx
