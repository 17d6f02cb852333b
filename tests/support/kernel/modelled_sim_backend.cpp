// The sim backend of the tests' copy of libpbus32 (CMakeLists.txt here), in place of the
// library's own: the same rack, and with `via = ppdev` or `via = directio` that rack behind
// a model of the Linux kernel that backend meets, driven by that backend's own code.
// `modelled_node` (missing, noaccess, nodriver) and `modelled_lp = 1` set up the modelled
// machine with one of a real machine's port problems.
#include <memory>
#include <string>
#include <utility>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/message_text.h"
#include "support/kernel/port_io_model.h"
#include "support/kernel/ppdev_model.h"

namespace pinbus::driverx {

namespace {

// The ppdev backend over a model of ppdev and parport_pc set up as the configuration says.
BackendOpen open_behind_ppdev_model(const PinbusConfig& config, std::unique_ptr<PortBackend> rack) {
  auto kernel = std::make_shared<sim::PpdevModel>(std::move(rack));
  const std::string node = lower_ascii(config.get("modelled_node"));
  if (node == "missing")
    kernel->set_node(sim::PpdevModel::Node::kMissing);
  else if (node == "noaccess")
    kernel->set_node(sim::PpdevModel::Node::kNoAccess);
  else if (node == "nodriver")
    kernel->set_node(sim::PpdevModel::Node::kNoDriver);
  else if (!node.empty() && node != "present")
    return {nullptr, "unknown 'modelled_node' value '" + config.get("modelled_node") + "' in " +
                         config.path + " (present, missing, noaccess or nodriver)"};
  if (config.get("modelled_lp") == "1") kernel->register_other_driver();
  return open_ppdev_port(std::move(kernel), sim::PpdevModel::kNode,
                         std::string(sim::PpdevModel::kNode) + " (modelled)");
}

}  // namespace

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base) {
  const std::string via = lower_ascii(config.get("via"));
  if (!via.empty() && via != "ppdev" && via != "directio")
    return {nullptr, "unknown 'via' value '" + config.get("via") + "' in " + config.path +
                         " (ppdev, directio, or no key for the rack itself)"};
  BackendOpen rack = open_rack_port(config, base);
  if (!rack.port || via.empty()) return rack;
  if (via == "ppdev") return open_behind_ppdev_model(config, std::move(rack.port));
  return open_directio_port(std::make_shared<sim::PortIoModel>(std::move(rack.port), base), base);
}

}  // namespace pinbus::driverx
