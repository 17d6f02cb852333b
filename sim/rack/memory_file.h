// One emulator's memory as a file mapped shared, so every process that maps it sees a
// byte as soon as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace sim {

class MemoryFile {
 public:
  // Creates the file with `size` zero bytes. Throws RackError.
  static MemoryFile create(const std::filesystem::path& file, std::size_t size);
  // Maps an existing file that must hold exactly `size` bytes. Throws RackError.
  static MemoryFile open(const std::filesystem::path& file, std::size_t size);

  MemoryFile(MemoryFile&& other) noexcept;
  MemoryFile& operator=(MemoryFile&& other) noexcept;
  ~MemoryFile();

  std::span<std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  MemoryFile(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  static MemoryFile map(const std::filesystem::path& file, std::size_t size, bool create);
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace sim
