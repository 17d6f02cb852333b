// A record of every port operation of one port session, written as text when the port
// closes: "w 0 4f" (write, offset, value), "r 1 10" (read, offset, value read), and
// "# queue N" / "# burst N" before the N operations of a queued or burst driver call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sim {

class PortTrace {
 public:
  void write(unsigned offset, std::uint8_t value) { add(kWrite, offset, value, 0); }
  void read(unsigned offset, std::uint8_t value) { add(kRead, offset, value, 0); }
  void queue(std::size_t count) { add(kQueue, 0, 0, count); }
  void burst(std::size_t count) { add(kBurst, 0, 0, count); }
  bool empty() const { return ops_.empty(); }

  // Throws std::runtime_error when the file cannot be written.
  void save(const std::filesystem::path& file) const;

 private:
  enum Kind : std::uint8_t { kWrite, kRead, kQueue, kBurst };
  // Eight bytes each: a traced download holds millions of them.
  struct Entry {
    Kind kind;
    std::uint8_t offset;
    std::uint8_t value;
    std::uint32_t count;
  };
  void add(Kind kind, unsigned offset, std::uint8_t value, std::size_t count) {
    ops_.push_back(
        {kind, static_cast<std::uint8_t>(offset), value, static_cast<std::uint32_t>(count)});
  }
  std::vector<Entry> ops_;
};

}  // namespace sim
