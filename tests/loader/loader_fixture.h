// Small helpers shared by the loader's process tests: files, images and where the bytes
// of an image land in a group of emulators.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantix::test {

using Bytes = std::vector<std::uint8_t>;

// `size` bytes of a seeded pseudo-random pattern.
Bytes pattern(std::size_t size, std::uint32_t seed);

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void write_file(const std::filesystem::path& path, std::string_view text);
Bytes read_file(const std::filesystem::path& path);

// How an emulator of a group takes image bytes: 8-bit emulators one per row, 16-bit ones
// two (unit r in bytes 2r and 2r+1 of the memory file, in order, or swapped).
enum class Lane { eight, sixteen, sixteen_swapped };

// Applies `image`, placed at image offset `begin`, to the memories of the group.
void place_image(std::vector<Bytes>& memories, std::span<const Lane> lanes, std::size_t begin,
                 std::span<const std::uint8_t> image);

// Sets an environment variable while it lives and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value);
  ~EnvVar();
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace vantix::test
