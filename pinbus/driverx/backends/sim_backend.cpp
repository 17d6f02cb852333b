// The sim backend: the port is a simulated rack of emulators kept in the folder named by
// the configuration's `rack` key. With `via = ppdev` or `via = directio` the rack sits
// behind a model of the Linux kernel that backend meets, and that backend drives it;
// `modelled_node` (missing, noaccess, nodriver) and `modelled_lp = 1` set up that model's
// machine with one of a real machine's port problems.
#include <memory>
#include <utility>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/message_text.h"
#include "portable/system_utf8.h"
#ifndef _WIN32
#include "port_interface/port_io_syscalls.h"
#include "port_interface/ppdev_syscalls.h"
#include "sim/kernel/port_io_model.h"
#include "sim/kernel/ppdev_model.h"
#endif
#include "sim/model/sim_port.h"

namespace pinbus::driverx {

BackendOpen open_sim_backend(const PinbusConfig& config, unsigned base) {
  const std::string folder = config.get("rack");
  if (folder.empty())
    return {nullptr,
            "the sim backend needs a 'rack' key naming the rack folder (in " + config.path + ")"};
  const std::string via = lower_ascii(config.get("via"));
  if (!via.empty() && via != "ppdev" && via != "directio")
    return {nullptr, "unknown 'via' value '" + config.get("via") + "' in " + config.path +
                         " (ppdev, directio, or no key for the rack itself)"};

  std::unique_ptr<sim::SimPort> port;
  try {
    port =
        std::make_unique<sim::SimPort>(sim::Rack::open(vantix::portable::utf8_path(folder)), base);
  } catch (const sim::RackError& e) {
    return {nullptr, e.what()};
  }
#ifdef _WIN32
  // ppdev and directio are Linux's: Windows reaches a port through inpout.
  if (!via.empty())
    return {nullptr, "via = " + via + " models a Linux port driver, which Windows does not have"};
#else
  if (via == "ppdev") {
#if __has_include(<linux/ppdev.h>)
    auto kernel = std::make_shared<sim::PpdevModel>(std::move(port));
    // How the modelled machine is set up, so that each of a real machine's port problems
    // can be shown without one: the node's state and a printer driver on the port.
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
#else
    return {nullptr, "via = ppdev models Linux's ppdev driver, which this system does not have"};
#endif
  }
  if (via == "directio")
    return open_directio_port(std::make_shared<sim::PortIoModel>(std::move(port), base), base);
#endif
  return {std::move(port), {}};
}

}  // namespace pinbus::driverx
