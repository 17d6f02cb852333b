// The rack the configuration's `rack` key names, opened as the port: what the sim backend
// answers through. It stands apart from the sim backend because the tests' copy of the
// library (tests/support/kernel/) has a sim backend of its own around the same rack.
#include <memory>

#include "pinbus/driverx/backends.h"
#include "portable/system_utf8.h"
#include "sim/model/sim_port.h"

namespace pinbus::driverx {

BackendOpen open_rack_port(const PinbusConfig& config, unsigned base) {
  const std::string folder = config.get("rack");
  if (folder.empty())
    return {nullptr,
            "the sim backend needs a 'rack' key naming the rack folder (in " + config.path + ")"};
  try {
    return {
        std::make_unique<sim::SimPort>(sim::Rack::open(vantix::portable::utf8_path(folder)), base),
        {}};
  } catch (const sim::RackError& e) {
    return {nullptr, e.what()};
  }
}

}  // namespace pinbus::driverx
