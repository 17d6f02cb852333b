// The data patterns of the memory test, each a byte for every offset.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dptest32 {

struct MemoryPattern {
  std::string_view name;
  std::uint8_t (*byte_at)(std::uint32_t offset);
};

// In the order they run: both checkerboards flip every data bit of every cell, the
// walking bits find data lines tied together, and the address in data finds address
// lines that are open or shorted (every cell gets a value its aliases do not).
std::span<const MemoryPattern> memory_patterns();

}  // namespace dptest32
