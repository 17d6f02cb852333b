/*
 * Loads one named configuration, then opens that configuration's backend for a three-register
 * port, which the inline port operations use until unmap_ports releases it; connect must succeed
 * before map_ports can.
 */
#include "pinbus/driverx/device.h"

#include "pinbus/driverx/backends.h"

namespace pinbus::driverx {

bool Device::connect(std::string_view name) {
  auto config = load_pinbus_config(name, error_);
  if (!config) return false;
  config_ = std::make_unique<PinbusConfig>(std::move(*config));
  return true;
}

bool Device::map_ports(unsigned base, unsigned count, unsigned long& index) {
  if (!config_) {
    error_ = "the port-access device is not connected to a configuration";
    return false;
  }
  if (count != 3) {
    error_ = "a printer port maps exactly 3 registers";
    return false;
  }
  // A failure here keeps any backend opened earlier; success replaces it.
  BackendOpen opened = open_backend(*config_, base);
  if (!opened.port) {
    error_ = std::move(opened.error);
    return false;
  }
  port_ = std::move(opened.port);
  index = 0;
  return true;
}

void Device::unmap_ports(unsigned long /*index*/) {
  port_.reset();
}

}  // namespace pinbus::driverx
