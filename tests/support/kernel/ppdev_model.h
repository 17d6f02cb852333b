// Linux's ppdev character device over the parport_pc driver, in front of a simulated port:
// what the ppdev backend meets on a real machine. Registration is deferred to the first
// PPCLAIM and is exclusive after PPEXCL, so it fails (ENXIO) while another driver such as
// lp is registered on the port; every register ioctl is refused (EINVAL) until the port is
// claimed; PPWCONTROL keeps the four low control bits and takes bit 5 as a request to
// reverse the data lines; PPRDATA and PPRSTATUS read the registers raw; closing releases a
// claim the program forgot. A port that goes away keeps answering, as parport's dead
// operations do: reads float at 0xFF and writes are lost.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "port_interface/port_backend.h"
#include "port_interface/ppdev_syscalls.h"

namespace sim {

class PpdevModel final : public pinbus::driverx::PpdevSyscalls {
 public:
  static constexpr const char* kNode = "/dev/parport0";

  // How the device node looks to the program.
  enum class Node {
    kPresent,
    kMissing,   // ppdev or parport_pc not loaded: no node (ENOENT)
    kNoAccess,  // the program is not in the node's group (EACCES)
    kNoDriver,  // a node without ppdev behind it (ENXIO)
  };

  // The port's device node is `node`.
  explicit PpdevModel(std::unique_ptr<pinbus::driverx::PortBackend> hardware,
                      std::string node = kNode);

  int open(const std::string& path) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  void close(int fd) override;

  void set_node(Node node) { node_ = node; }
  // Another driver (the printer driver "lp") registered on the port, not claiming it.
  void register_other_driver() { other_driver_ = true; }
  // The port goes away under an open file (an adapter pulled, a card removed).
  void remove_port() { removed_ = true; }

  int open_files() const { return static_cast<int>(files_.size()); }
  bool claimed() const;
  bool data_reversed() const { return reversed_; }

 private:
  struct File {
    bool exclusive = false;
    bool registered = false;
    bool claimed = false;
  };

  int claim(File& file);
  int register_file(File& file);
  int port_ioctl(unsigned long request, void* arg);
  void write_control(std::uint8_t value);
  void set_direction(bool reverse);

  std::unique_ptr<pinbus::driverx::PortBackend> hardware_;
  std::string node_path_;
  std::map<int, File> files_;
  int next_fd_ = 3;
  Node node_ = Node::kPresent;
  bool other_driver_ = false;
  bool removed_ = false;
  // parport_pc's copy of the control register and of the data latch.
  std::uint8_t control_ = 0x0C;
  std::uint8_t latch_ = 0;
  bool reversed_ = false;
};

}  // namespace sim
