// Finds the ppdev node of the parallel port at an I/O base address, from the kernel's table
// of ports: <proc_root>/parportN/base-addr holds the base in decimal as its first number.
// The roots are parameters so the lookup can run on a fake tree.
#pragma once

#include <filesystem>
#include <string>

namespace pinbus::driverx {

struct ParportLookup {
  std::string device;  // <dev_root>/parportN, empty when there is no match
  std::string error;   // why there is no match, naming the ports that were found
};

ParportLookup find_parport_device(unsigned base,
                                  const std::filesystem::path& proc_root = "/proc/sys/dev/parport",
                                  const std::filesystem::path& dev_root = "/dev");

}  // namespace pinbus::driverx
