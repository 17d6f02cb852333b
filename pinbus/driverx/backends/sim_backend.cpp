// The sim backend: the port is a simulated rack of emulators kept in the folder named by
// the configuration's `rack` key, and the backend drives it itself. Earlier versions put
// the rack behind a model of the Linux kernel when a `via` key said so; those models are the
// tests' now, so a configuration that still has the key is refused rather than quietly given
// the rack without the driver it asked for.
#include "pinbus/driverx/backends.h"

namespace pinbus::driverx {

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base) {
  if (config.keys.contains("via"))
    return {nullptr, "the sim backend no longer takes a 'via' key (in " + config.path +
                         "): it always drives the rack itself, so remove that line"};
  return open_rack_port(config, base);
}

}  // namespace pinbus::driverx
