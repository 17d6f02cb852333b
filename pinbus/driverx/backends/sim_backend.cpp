// The sim backend: the port is a simulated rack of emulators kept in the folder named by
// the configuration's `rack` key.
#include <memory>

#include "driverx/backends.h"
#include "portable/system_utf8.h"
#include "sim/model/sim_port.h"

namespace pinbus::driverx {

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base) {
  const std::string folder = config.get("rack");
  if (folder.empty())
    return {nullptr,
            "the sim backend needs a 'rack' key naming the rack folder (in " + config.path + ")"};
  try {
    return {std::make_unique<sim::SimPort>(sim::Rack::open(vantix::portable::utf8_path(folder)), base), {}};
  } catch (const sim::RackError& e) {
    return {nullptr, e.what()};
  }
}

}  // namespace pinbus::driverx
