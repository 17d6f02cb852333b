/*
 * Builds a simulated rack in a new temporary folder, writes a sim-backend configuration naming it,
 * and points PINBUS_CONFIG at that file until the destructor restores the earlier value and
 * deletes the folder. The accessors read the rack's files directly or open the rack through
 * sim::Rack.
 */
#include "support/temp_rack.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "portable/system_utf8.h"
#ifdef _WIN32
#include "support/temp_folder.h"
#endif

namespace vantix::test {

namespace {

#ifdef _WIN32
std::filesystem::path make_temp_folder() {
  try {
    return vantix::test::make_temp_folder("vantix-rack-");
  } catch (const std::filesystem::filesystem_error& e) {
    throw sim::RackError(e.what());
  }
}
#else
std::filesystem::path make_temp_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantix-rack-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so the string then names the folder it made.
  if (!mkdtemp(pattern.data()))
    throw sim::RackError("cannot create a temporary folder from " + pattern);
  return pattern;
}
#endif

// Whole, in one read: suites compare emulator memories of a megabyte after every step, and a
// stream iterator taken one character at a time is slow in an unoptimized build.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opened at the end, tellg gives the size; a failed open gives -1, clamped to 0, so a missing
  // file reads as empty.
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Shrinks to what was actually read, if the file proved shorter than reported.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::string rack_via() {
  const char* via = getenv("VANTIX_RACK_VIA");
  return via ? via : "";
}

TempRack::TempRack(std::string_view chain) : dir_(make_temp_folder()) {
  try {
    sim::Rack::create(dir_, chain);  // closed again at once
    std::ofstream config(config_path());
    config << "[PINBUS]\nbackend=sim\nrack=" << dir_.string() << "\n";
    if (const std::string via = rack_via(); !via.empty()) config << "via=" << via << "\n";
  } catch (...) {
    // A failed setup removes the half-made folder and rethrows; PINBUS_CONFIG is changed only
    // after this block succeeds, so a throwing constructor leaves the environment untouched.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    throw;
  }
  saved_config_env_ = portable::env("PINBUS_CONFIG");
  portable::set_env("PINBUS_CONFIG", portable::path_utf8(config_path()));
}

TempRack::~TempRack() {
  if (saved_config_env_)
    portable::set_env("PINBUS_CONFIG", *saved_config_env_);
  else
    portable::unset_env("PINBUS_CONFIG");
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

sim::Rack TempRack::open() const {
  return sim::Rack::open(dir_);
}

std::vector<std::uint8_t> TempRack::memory(int emul) const {
  const std::string bytes = read_file(dir_ / ("emu" + std::to_string(emul) + ".mem"));
  return {bytes.begin(), bytes.end()};
}

std::string TempRack::trace() const {
  return read_file(dir_ / "trace.txt");
}

void TempRack::set(int emul, std::string_view key, std::string_view value) const {
  sim::Rack rack = open();
  rack.set(emul, key, value);
  rack.save();
}

}  // namespace vantix::test
