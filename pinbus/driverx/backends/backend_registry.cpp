#include <array>
#include <string_view>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/message_text.h"

namespace pinbus::driverx {

namespace {

struct BackendEntry {
  std::string_view name;
  BackendOpen (*open)(const PinbusConfig&, unsigned);
};

constexpr std::array kBackends{
    BackendEntry{"sim", open_sim_backend},
#ifdef _WIN32
    BackendEntry{"inpout", open_inpout_backend},
#else
    BackendEntry{"ppdev", open_ppdev_backend},
    BackendEntry{"directio", open_directio_backend},
#endif
    BackendEntry{"null", open_null_backend},
};

}  // namespace

// There is deliberately no default: a name that is not listed never falls back to the
// simulator, so a download can never "succeed" without reaching real hardware.
BackendOpen open_backend(const PinbusConfig& config, unsigned base) {
  const std::string name = config.get("backend");
  const std::string wanted = lower_ascii(name);
  std::string known;
  for (const BackendEntry& entry : kBackends) {
    if (entry.name == wanted) return entry.open(config, base);
    known += (known.empty() ? "" : ", ") + std::string(entry.name);
  }
  return {nullptr,
          "unknown backend '" + name + "' in " + config.path + " (known backends: " + known + ")"};
}

}  // namespace pinbus::driverx
