#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "pinbus/driverx/backends.h"
#include "port_interface/port_io_syscalls.h"
#include "sim/model/sim_port.h"
#include "support/kernel/port_io_model.h"
#include "support/temp_rack.h"
#include "support/unprivileged.h"

namespace pinbus::driverx {
namespace {

#if defined(__x86_64__) || defined(__i386__)

const PinbusConfig kConfig{"/cfg/pinbus.conf", {{"backend", "directio"}}};

// Some kernels are built without ioperm at all; each machine can check one of the next two.
bool kernel_has_ioperm() {
  // Dropping a permission never held is harmless and tells whether the call exists.
  return ::ioperm(0x378, 3, 0) == 0 || errno != ENOSYS;
}

std::string open_unprivileged(unsigned base) {
  // Root with CAP_SYS_RAWIO would be granted the ports, so the probe gives both up first.
  return testing::run_unprivileged([base] {
    const BackendOpen opened = open_directio_backend(kConfig, base);
    return opened.port ? std::string("granted") : opened.error;
  });
}

TEST(DirectIoBackend, RefusedWithoutRawIoPermission) {
  if (!kernel_has_ioperm()) GTEST_SKIP() << "this kernel has no ioperm";
  EXPECT_EQ(open_unprivileged(0x378),
            "ioperm refused for 0x378-0x37a: needs root or CAP_SYS_RAWIO (Operation not "
            "permitted)");
}

TEST(DirectIoBackend, KernelWithoutIopermIsNamed) {
  if (kernel_has_ioperm()) GTEST_SKIP() << "this kernel has ioperm";
  EXPECT_EQ(open_unprivileged(0x278),
            "ioperm is not available for 0x278-0x27a: this kernel has no I/O port permission "
            "support (Function not implemented); use the ppdev backend");
}

TEST(DirectIoBackend, RangeBeyondTheIoSpaceIsRefused) {
  const BackendOpen opened = open_directio_backend(kConfig, 0xfffe);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error, "port range 0xfffe-0x10000 lies outside the x86 I/O space (0x0-0xffff)");
}

#else

TEST(DirectIoBackend, ReportsItselfUnavailable) {
  const BackendOpen opened =
      open_directio_backend(PinbusConfig{"/cfg/pinbus.conf", {{"backend", "directio"}}}, 0x378);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error,
            "the directio backend is not available on this machine: it needs x86 port I/O (use "
            "the ppdev backend)");
}

#endif

// The same refusal when the kernel is the model the library suites run through.
TEST(DirectIoBackend, ModelledKernelRefusesAProcessWithoutRawIo) {
  vantix::test::TempRack rack("0");
  auto io =
      std::make_shared<sim::PortIoModel>(std::make_unique<sim::SimPort>(rack.open(), 0x378), 0x378);
  io->drop_raw_io();
  const BackendOpen opened = open_directio_port(io, 0x378);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error,
            "ioperm refused for 0x378-0x37a: needs root or CAP_SYS_RAWIO (Operation not "
            "permitted)");
  EXPECT_FALSE(io->any_granted());
}

}  // namespace
}  // namespace pinbus::driverx
