// The sim backend: the port is a simulated rack of emulators kept in the folder named by
// the configuration's `rack` key, driven by the backend itself. A `via` key asked for the
// rack behind a model of a Linux port driver, which only the tests have (tests/support/
// kernel/); it is refused, so that such a configuration does not quietly get the rack alone.
#include "pinbus/driverx/backends.h"

namespace pinbus::driverx {

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base) {
  if (config.keys.contains("via"))
    return {nullptr, "the sim backend no longer takes a 'via' key (in " + config.path +
                         "): it always drives the rack itself, so remove that line"};
  return open_rack_port(config, base);
}

}  // namespace pinbus::driverx
