// One emulator's memory as a file mapped shared, so every process that maps it sees a
// byte as soon as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

namespace sim {

class MemoryFile {
 public:
  // Creates the file with `size` zero bytes. Throws RackError.
  static MemoryFile create(const std::filesystem::path& file, std::size_t size) {
    return map(file, size, true);
  }
  // Maps an existing file that must hold exactly `size` bytes. Throws RackError.
  static MemoryFile open(const std::filesystem::path& file, std::size_t size) {
    return map(file, size, false);
  }

  MemoryFile(MemoryFile&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  MemoryFile& operator=(MemoryFile&& other) noexcept {
    if (this != &other) {
      unmap();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~MemoryFile() { unmap(); }

  std::span<std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  MemoryFile(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Each system's file holds these two (memory_file.cpp, memory_file_windows.cpp).
  static MemoryFile map(const std::filesystem::path& file, std::size_t size, bool create);
  void unmap() noexcept;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace sim
