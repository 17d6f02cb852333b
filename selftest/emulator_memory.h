// One emulator's memory as a group of one, moved in blocks small enough for one burst.
#pragma once

#include <cstdint>
#include <span>

namespace dptest32 {

class EmulatorMemory {
 public:
  explicit EmulatorMemory(int emul) : emul_(static_cast<unsigned char>(emul)) {}

  // Library result codes: 0, -1 time-out, -2 checksum error (writes), -10 bus lost.
  int read(std::uint32_t offset, std::span<std::uint8_t> bytes) const;
  // With checksums a block that fails its checksum is sent once more.
  int write(std::uint32_t offset, std::span<const std::uint8_t> bytes, bool checksums) const;

  // Transfers stop after this many bytes, which keeps each burst within the library's limit.
  static constexpr std::uint32_t kBlockBytes = 8192;

 private:
  unsigned char emul_;
};

}  // namespace dptest32
