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
  void write(unsigned offset, std::uint8_t value) { ops_.push_back({kWrite, offset, value}); }
  void read(unsigned offset, std::uint8_t value) { ops_.push_back({kRead, offset, value}); }
  void queue(std::size_t count) { ops_.push_back({kQueue, 0, 0, count}); }
  void burst(std::size_t count) { ops_.push_back({kBurst, 0, 0, count}); }
  bool empty() const { return ops_.empty(); }

  // Throws std::runtime_error when the file cannot be written.
  void save(const std::filesystem::path& file) const;

 private:
  enum Kind : std::uint8_t { kWrite, kRead, kQueue, kBurst };
  struct Entry {
    Kind kind;
    unsigned offset;
    std::uint8_t value;
    std::size_t count = 0;
  };
  std::vector<Entry> ops_;
};

}  // namespace sim
