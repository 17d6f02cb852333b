// Backend factories. Each opens the port at I/O base `base` as `config` directs, or
// returns the reason it cannot in BackendOpen::error.
#pragma once

#include <memory>
#include <string>

#include "pinbus/driverx/pinbus_config.h"
#include "port_interface/port_backend.h"
#include "port_interface/port_io_syscalls.h"
#include "port_interface/ppdev_syscalls.h"

namespace pinbus::driverx {

// Result of opening a backend: a port, or the plain-words reason there is none.
struct BackendOpen {
  std::unique_ptr<PortBackend> port;
  std::string error;
};

// Dispatches on the configuration's `backend` key: sim, ppdev, directio, null; on Windows
// sim, inpout, null.
BackendOpen open_backend(const PinbusConfig& config, unsigned base);

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base);
BackendOpen open_ppdev_backend(const PinbusConfig& config, unsigned base);
BackendOpen open_directio_backend(const PinbusConfig& config, unsigned base);
BackendOpen open_null_backend(const PinbusConfig& config, unsigned base);
// Windows only: port I/O through the InpOut32 driver DLL (inpout32.dll, inpoutx64.dll).
BackendOpen open_inpout_backend(const PinbusConfig& config, unsigned base);

// The rack named by the configuration's `rack` key as the port at `base` (a sim::SimPort):
// what the sim backend drives.
BackendOpen open_rack_port(const PinbusConfig& config, unsigned base);

// open(2), ioctl(2) and close(2) of this process.
std::shared_ptr<PpdevSyscalls> kernel_ppdev_syscalls();
// This machine's ioperm, inb and outb; null where there is no x86 port I/O.
std::shared_ptr<PortIoSyscalls> processor_port_io();

// The ppdev and directio backends over the system calls they are handed.
// Opens and claims `node`; `shown` is how messages name it.
BackendOpen open_ppdev_port(std::shared_ptr<PpdevSyscalls> calls, const std::string& node,
                            const std::string& shown);
// Opens the three registers at `base`.
BackendOpen open_directio_port(std::shared_ptr<PortIoSyscalls> calls, unsigned base);

}  // namespace pinbus::driverx
