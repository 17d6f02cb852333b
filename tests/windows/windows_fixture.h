// Helpers of the Windows tests: the built programs (named by their Linux paths when the
// build was made on Linux and runs under Wine), folders with a copy of the programs,
// environment variables for a test's life, and the loader's fixed texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "portable/system_utf8.h"
#include "support/console_process.h"
#include "support/temp_folder.h"

namespace vantix::test {

using Bytes = std::vector<std::uint8_t>;

// A file of the build or of the sources. A build made on Linux names them by their Linux
// paths; Wine's drive Z: is the Linux root.
inline std::filesystem::path built(std::string_view path) {
  std::string name(path);
  if (!name.empty() && name.front() == '/') name = "Z:" + name;
  return portable::utf8_path(name);
}

// A UTF-8 name as a path; "Grüße" is one letter longer than it looks in bytes.
inline std::filesystem::path u8(std::string_view name) {
  return portable::utf8_path(name);
}

inline std::string utf8(const std::filesystem::path& path) {
  return portable::path_utf8(path);
}

// Sets (or with nullopt removes) an environment variable while it lives, for this process
// and the programs it starts.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value)
      : name_(name), saved_(portable::env(name)) {
    if (value)
      portable::set_env(name, *value);
    else
      portable::unset_env(name);
  }
  ~ScopedEnv() {
    if (saved_)
      portable::set_env(name_.c_str(), *saved_);
    else
      portable::unset_env(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// A temporary folder whose name holds `name` (spaces and non-ASCII letters welcome), removed
// at the end.
class NamedFolder {
 public:
  explicit NamedFolder(std::string_view name) : path_(make_temp_folder("vantix-win-") / u8(name)) {
    std::filesystem::create_directories(path_);
  }
  ~NamedFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_.parent_path(), ignored);
  }
  NamedFolder(const NamedFolder&) = delete;
  NamedFolder& operator=(const NamedFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / u8(name); }

 private:
  std::filesystem::path path_;
};

// Copies of the console programs and pbus32.dll in a folder of their own, as a user unpacks
// them from the ZIP; with `port_driver`, the stand-in port driver DLL beside them under its
// real name (inpoutx64.dll).
inline void install_programs(const std::filesystem::path& folder, bool port_driver) {
  for (const char* file : {DPLOAD32_PATH, DPTEST32_PATH, PINBUS_SIM_PATH, PBUS32_DLL_PATH})
    std::filesystem::copy_file(built(file), folder / built(file).filename());
  if (port_driver)
    std::filesystem::copy_file(built(INPOUT_STANDIN_PATH),
                               folder / built(INPOUT_STANDIN_PATH).filename());
}

inline void write_text(const std::filesystem::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline void write_bytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

inline Bytes read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `size` bytes that differ from their neighbours and from the rack's zeros.
inline Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// Names of the files in `folder`, sorted.
inline std::vector<std::string> files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// The loader's fixed texts (as tests/loader/loader_process.h has them).
inline constexpr std::string_view kBanner =
    "\n=====================================================\n"
    "   Memopod LOADER V1.01,               (32 bit)\n"
    "=====================================================\n";
inline constexpr std::string_view kUsage = "\nType  \"DPLoad32 ?\" to see command line options.\n";
inline constexpr std::string_view kDriverProblem =
    "\nERROR: Problem with Device Driver Installation"
    "\n       Verify Driverx.vxd or Driverx.sys is properly located"
    "\n       and that the Registry entries are present.\n";

inline std::string failed_output(std::string_view error_text) {
  return std::string(kBanner) + std::string(error_text) + std::string(kUsage);
}

}  // namespace vantix::test
