// Backend factories. Each opens the port at I/O base `base` as `config` directs, or
// returns the reason it cannot in BackendOpen::error.
#pragma once

#include <memory>
#include <string>

#include "driverx/backends/port_io_syscalls.h"
#include "driverx/backends/ppdev_syscalls.h"
#include "driverx/pinbus_config.h"
#include "driverx/port_backend.h"

namespace pinbus::driverx {

// Dispatches on the configuration's `backend` key: sim, ppdev, directio, null; on Windows
// sim, inpout, null.
BackendOpen open_backend(const PinbusConfig& config, unsigned base);

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base);
BackendOpen open_ppdev_backend(const PinbusConfig& config, unsigned base);
BackendOpen open_directio_backend(const PinbusConfig& config, unsigned base);
BackendOpen open_null_backend(const PinbusConfig& config, unsigned base);
// Windows only: port I/O through the InpOut32 driver DLL (inpout32.dll, inpoutx64.dll).
BackendOpen open_inpout_backend(const PinbusConfig& config, unsigned base);

// The ppdev and directio backends over the system calls they are handed.
// Opens and claims `node`; `shown` is how messages name it.
BackendOpen open_ppdev_port(std::shared_ptr<PpdevSyscalls> calls, const std::string& node,
                            const std::string& shown);
// Opens the three registers at `base`.
BackendOpen open_directio_port(std::shared_ptr<PortIoSyscalls> calls, unsigned base);

}  // namespace pinbus::driverx
