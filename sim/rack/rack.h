// A simulated rack of ROM emulators kept in a folder: rack.ini (chain, settings, knobs,
// live state, counters) and one memory file per memory emulator (emu1.mem, ...).
// An open Rack holds an exclusive lock on the folder; its state is written back when it
// is saved or closed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "sim/rack/rack_error.h"

namespace sim {

struct RackState;

// Port operations counted since the rack was created (or the counters were reset).
struct Counters {
  std::uint64_t data_writes = 0;
  std::uint64_t data_reads = 0;
  std::uint64_t status_reads = 0;
  std::uint64_t control_writes = 0;
  std::uint64_t control_reads = 0;
  std::uint64_t driver_calls = 0;  // single reads and writes, queues and bursts: one each
};

// One key=value pair of a settings request.
using Setting = std::pair<std::string, std::string>;

class Rack {
 public:
  // Makes a new rack in `dir` (created when missing) from a chain description such as
  // "3/mod=1,0,0/layout=early,2/fw=1" and returns it open. Throws SettingError for a
  // bad description, RackError when `dir` already holds a rack or cannot be written.
  static Rack create(const std::filesystem::path& dir, std::string_view chain);
  // Opens and locks the rack in `dir`. Throws RackError (missing, in use, damaged).
  static Rack open(const std::filesystem::path& dir);

  Rack(Rack&&) noexcept;
  Rack& operator=(Rack&&) noexcept;
  ~Rack();  // saves (errors go to stderr) and unlocks

  // Writes rack.ini (temporary file renamed over the old one). Throws RackError.
  void save();

  const std::filesystem::path& dir() const;
  int emulator_count() const;
  // The memory of emulator `emul` (1-based) as laid out in its memory file; empty for
  // emulators without memory. Throws SettingError for a number out of range.
  std::span<std::uint8_t> memory(int emul);

  // Emulator `emul` (1..count), or the rack itself for 0. Throws SettingError and
  // changes nothing when a key is unknown or a value is out of range; several settings
  // are applied all or none.
  void set(int emul, std::string_view key, std::string_view value);
  void set(int emul, std::span<const Setting> settings);
  std::string get(int emul, std::string_view key) const;

  const Counters& counters() const;
  void reset_counters();

  // The chain as a description that would create it again.
  std::string chain() const;

  // The live model state, for the port model.
  RackState& state();
  const RackState& state() const;

 private:
  struct Impl;
  explicit Rack(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
