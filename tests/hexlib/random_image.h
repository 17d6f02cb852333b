// Seeded random memory images: data ranges at random addresses below a limit, dense (one
// range) or sparse (many ranges with gaps, some of them wide enough to need a new base
// address record).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace hexlib_test {

struct Range {
  std::uint64_t begin;  // absolute addresses, end exclusive
  std::uint64_t end;
};

struct RandomImage {
  std::uint64_t base = 0;            // address of bytes[0]
  std::vector<unsigned char> bytes;  // base .. last range end; gaps hold random bytes too
  std::vector<Range> ranges;         // ascending, disjoint, never empty

  std::uint64_t lowest() const { return ranges.front().begin; }
  std::uint64_t highest() const { return ranges.back().end; }
};

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [lo, hi]; the same sequence on every platform.
  std::uint64_t between(std::uint64_t lo, std::uint64_t hi) {
    return hi <= lo ? lo : lo + engine_() % (hi - lo + 1);
  }

 private:
  std::mt19937_64 engine_;
};

// About `data_size` bytes of data (at least 1) placed below `address_limit`.
inline RandomImage make_random_image(Random& random, std::uint64_t data_size, bool sparse,
                                     std::uint64_t address_limit) {
  const std::uint64_t range_count = sparse ? random.between(2, 40) : 1;
  std::vector<std::uint64_t> lengths(range_count, 1);
  for (std::uint64_t rest = data_size > range_count ? data_size - range_count : 0; rest > 0;) {
    const std::uint64_t piece = random.between(1, rest);
    lengths[random.between(0, range_count - 1)] += piece;
    rest -= piece;
  }
  // Gaps: mostly small, now and then wider than 64 KiB, all within a quarter of the space.
  const std::uint64_t wide_gap = std::min<std::uint64_t>(0x30000, address_limit / 4 / range_count);
  std::vector<std::uint64_t> gaps(range_count, 0);
  std::uint64_t span = 0;
  for (std::uint64_t i = 0; i < range_count; ++i) {
    if (i > 0) gaps[i] = random.between(1, random.between(0, 3) == 0 ? wide_gap : 64);
    span += gaps[i] + lengths[i];
  }

  RandomImage image;
  image.base = random.between(0, address_limit - span);
  image.bytes.resize(span);
  for (auto& byte : image.bytes) byte = static_cast<unsigned char>(random.between(0, 255));
  std::uint64_t at = image.base;
  for (std::uint64_t i = 0; i < range_count; ++i) {
    at += gaps[i];
    image.ranges.push_back({at, at + lengths[i]});
    at += lengths[i];
  }
  return image;
}

}  // namespace hexlib_test
