// A simulated rack in a fresh temporary folder, with a PINBUS configuration that points
// the sim backend at it. PINBUS_CONFIG names that configuration while the object lives;
// the folder is removed at the end. When VANTIX_RACK_VIA names a backend (ppdev, directio),
// the configuration puts the rack behind that backend's model of the kernel (`via`), so a
// whole suite runs through it; only the tests' copy of the library takes that key
// (support/kernel/), which such a run loads (tests/CMakeLists.txt).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/rack/rack.h"

namespace vantix::test {

// The backend named by VANTIX_RACK_VIA, empty when the sim backend drives the rack itself.
std::string rack_via();

class TempRack {
 public:
  // Creates the rack from a chain description (see `pinbus-sim --help`), e.g.
  // "3/mod=1,0,2/fw=1". Throws sim::RackError when it cannot.
  explicit TempRack(std::string_view chain);
  ~TempRack();
  TempRack(const TempRack&) = delete;
  TempRack& operator=(const TempRack&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path config_path() const { return dir_ / "pinbus.conf"; }

  // Opens (and locks) the rack; fails while the library has the port open.
  sim::Rack open() const;
  // The memory file of emulator `emul`, read without taking the lock, so it also works
  // while the library has the port open.
  std::vector<std::uint8_t> memory(int emul) const;
  // The port operations of the last closed port session (empty when none was traced);
  // enable with set(0, "trace", "1").
  std::string trace() const;
  // Open, set, save, close.
  void set(int emul, std::string_view key, std::string_view value) const;

 private:
  std::filesystem::path dir_;
  std::optional<std::string> saved_config_env_;
};

}  // namespace vantix::test
