#include <cerrno>
#include <cstdint>
#include <memory>

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define PINBUS_HAVE_PORT_IO 1
#endif

#include "driverx/backends.h"
#include "driverx/message_text.h"

namespace pinbus::driverx {

#ifdef PINBUS_HAVE_PORT_IO

namespace {

constexpr unsigned kPortCount = 3;
constexpr unsigned kIoSpaceSize = 0x10000;

// Direct port instructions on the three registers, once the kernel has opened them to this
// process with ioperm. No system call per access: the fastest path to the port.
class DirectIoPort final : public PortBackend {
 public:
  explicit DirectIoPort(unsigned base) : base_(base) {}
  DirectIoPort(const DirectIoPort&) = delete;
  DirectIoPort& operator=(const DirectIoPort&) = delete;
  ~DirectIoPort() override { ::ioperm(base_, kPortCount, 0); }

  void write(unsigned offset, std::uint8_t value) override {
    ::outb(value, static_cast<unsigned short>(base_ + offset));
  }
  std::uint8_t read(unsigned offset) override {
    return ::inb(static_cast<unsigned short>(base_ + offset));
  }

 private:
  unsigned base_;
};

}  // namespace

BackendOpen open_directio_backend(const PinbusConfig& /*config*/, unsigned base) {
  const std::string range = hex_address(base) + "-" + hex_address(base + kPortCount - 1);
  if (base > kIoSpaceSize - kPortCount)
    return {nullptr, "port range " + range + " lies outside the x86 I/O space (0x0-0xffff)"};
  if (::ioperm(base, kPortCount, 1) != 0) {
    const int err = errno;
    if (err == ENOSYS)  // kernels built without CONFIG_X86_IOPL_IOPERM
      return {nullptr, "ioperm is not available for " + range +
                           ": this kernel has no I/O port permission support (" + errno_text(err) +
                           "); use the ppdev backend"};
    return {nullptr, "ioperm refused for " + range + ": needs root or CAP_SYS_RAWIO (" +
                         errno_text(err) + ")"};
  }
  return {std::make_unique<DirectIoPort>(base), {}};
}

#else

BackendOpen open_directio_backend(const PinbusConfig& /*config*/, unsigned /*base*/) {
  return {nullptr,
          "the directio backend is not available on this machine: it needs x86 port I/O "
          "(use the ppdev backend)"};
}

#endif

}  // namespace pinbus::driverx
