/*
 * Implements the shared test helpers: binary file reading and writing, a seeded byte pattern, the
 * model of where image bytes land in a group's memories, and a scoped environment-variable guard.
 * The helpers share no state. place_image only indexes memories the caller has already sized, and
 * it goes through at(), so a memory too small for the rows it touches throws std::out_of_range.
 */
#include "loader_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "portable/system_utf8.h"

namespace vantix::test {

// std::mt19937 is fully specified, so the same seed gives the same bytes on every platform; each
// byte keeps the low 8 bits of one 32-bit draw.
Bytes pattern(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The check after the write also catches a file that failed to open, because writing to an
  // unopened stream sets its error state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_file(const std::filesystem::path& path, std::string_view text) {
  write_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void place_image(std::vector<Bytes>& memories, std::span<const Lane> lanes, std::size_t begin,
                 std::span<const std::uint8_t> image) {
  std::size_t width = 0;
  // width is the number of image bytes one row spans across the group: 1 per 8-bit lane and 2 per
  // 16-bit one, so lanes {eight, sixteen} give width 3.
  for (Lane lane : lanes) width += lane == Lane::eight ? 1 : 2;
  for (std::size_t i = 0; i < image.size(); ++i) {
    const std::size_t row = (begin + i) / width;
    std::size_t pos = (begin + i) % width;
    // Each lane's span is subtracted from pos until pos falls inside a lane. Example with width 3
    // and begin+i = 7: row 2, pos 1; lane 0 leaves pos 0, and lane 1 takes the byte at index 2*2+0
    // = 4, or 5 when swapped.
    for (std::size_t e = 0; e < lanes.size(); ++e) {
      const std::size_t span = lanes[e] == Lane::eight ? 1 : 2;
      if (pos >= span) {
        pos -= span;
        continue;
      }
      const std::size_t at = span == 1                           ? row
                             : lanes[e] == Lane::sixteen_swapped ? 2 * row + (pos ^ 1)
                                                                 : 2 * row + pos;
      memories.at(e).at(at) = image[i];
      break;
    }
  }
}

// The old value is saved before it is overwritten. A variable that was unset is saved as an empty
// optional, and the destructor unsets it again.
EnvVar::EnvVar(const char* name, const std::string& value) : name_(name) {
  saved_ = portable::env(name);
  portable::set_env(name, value);
}

EnvVar::~EnvVar() {
  if (saved_)
    portable::set_env(name_.c_str(), *saved_);
  else
    portable::unset_env(name_.c_str());
}

}  // namespace vantix::test
