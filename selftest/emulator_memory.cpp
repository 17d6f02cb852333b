/*
 * Moves bytes between a buffer and one emulator's memory through the bus library's block calls.
 * Each transfer is cut into kBlockBytes pieces, and it stops at the first nonzero result.
 */
#include "selftest/emulator_memory.h"

#include <algorithm>
#include <vector>

#include "pbus32.h"

namespace dptest32 {

namespace {

constexpr int kChecksumError = -2;

}  // namespace

int EmulatorMemory::read(std::uint32_t offset, std::span<std::uint8_t> bytes) const {
  for (std::size_t done = 0; done < bytes.size(); done += kBlockBytes) {
    // The last piece is the remainder: 20000 bytes go as 8192, 8192 and 3616.
    const auto n = static_cast<unsigned>(std::min<std::size_t>(kBlockBytes, bytes.size() - done));
    const int result = dp_read_block(emul_, 1, offset + done, 0, bytes.data() + done, n, 0, 0);
    if (result != 0) return result;
  }
  return 0;
}

int EmulatorMemory::write(std::uint32_t offset, std::span<const std::uint8_t> bytes,
                          bool checksums) const {
  // The library takes a mutable pointer but only reads a write's buffer.
  std::vector<std::uint8_t> block;
  for (std::size_t done = 0; done < bytes.size(); done += kBlockBytes) {
    const auto chunk = bytes.subspan(done, std::min<std::size_t>(kBlockBytes, bytes.size() - done));
    // Copies each piece into one mutable buffer, reused across iterations, for the library call.
    block.assign(chunk.begin(), chunk.end());
    const auto n = static_cast<unsigned>(block.size());
    const unsigned char check = checksums ? 1 : 0;
    int result = dp_write_block(emul_, 1, offset + done, 0, block.data(), n, 0, check, 0);
    // A checksum failure gets exactly one retry; a second failure, or any other code, is returned.
    if (result == kChecksumError)
      result = dp_write_block(emul_, 1, offset + done, 0, block.data(), n, 0, check, 0);
    if (result != 0) return result;
  }
  return 0;
}

}  // namespace dptest32
