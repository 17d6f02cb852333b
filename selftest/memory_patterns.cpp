#include "selftest/memory_patterns.h"

#include <array>

namespace dptest32 {

namespace {

// Folds all four address bytes together: addresses that differ in one bit get values
// that differ in one bit.
std::uint8_t folded_address(std::uint32_t offset) {
  return static_cast<std::uint8_t>(offset ^ offset >> 8 ^ offset >> 16 ^ offset >> 24);
}

constexpr std::array<MemoryPattern, 5> kPatterns{{
    {"0x55", [](std::uint32_t) -> std::uint8_t { return 0x55; }},
    {"0xAA", [](std::uint32_t) -> std::uint8_t { return 0xAA; }},
    {"walking ones", [](std::uint32_t o) { return static_cast<std::uint8_t>(1u << (o % 8)); }},
    {"walking zeros", [](std::uint32_t o) { return static_cast<std::uint8_t>(~(1u << (o % 8))); }},
    {"address in data", folded_address},
}};

}  // namespace

std::span<const MemoryPattern> memory_patterns() {
  return kPatterns;
}

}  // namespace dptest32
