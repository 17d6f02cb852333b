// Helpers for driving the library against a temporary rack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pbus32.h"

namespace vantix::test {

// pb_init on construction, pb_shutdown on destruction, so the rack is unlocked again.
class BusSession {
 public:
  explicit BusSession(unsigned port = 0x378, unsigned char pace = 0)
      : result_(pb_init(port, pace)) {}
  ~BusSession() { pb_shutdown(); }
  BusSession(const BusSession&) = delete;
  BusSession& operator=(const BusSession&) = delete;
  int result() const { return result_; }

 private:
  int result_;
};

// The port operations the library is documented to make, as lines of the rack's trace:
// "w 0 4f" (write, register, value), "r 1 *1" (status read whose return line must be 1;
// "*" alone: any value), "r 0 cf" (pace read of the data latch), "# queue N".
class Wire {
 public:
  explicit Wire(unsigned pace = 0) : pace_(pace) {}

  Wire& write(std::uint8_t value);          // paced data write
  Wire& write_unpaced(std::uint8_t value);  // data write without the pace reads
  Wire& pace();                             // one pace: `pace` reads of the data latch
  Wire& status(std::optional<bool> line = std::nullopt);
  Wire& deselect();
  Wire& select_pulse();
  // The chain count of `pb_get_count` with `chain` emulators attached.
  Wire& count(int chain);
  // `sel_emulator(num)` on a chain of `chain` emulators.
  Wire& select(int num, int chain);
  // A queued serial read of the given bits, first bit first, with command nibble `cmd`.
  Wire& read_bits(std::uint8_t cmd, const std::vector<bool>& bits);
  Wire& read_bits_any(std::uint8_t cmd, int numbits);

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  unsigned pace_;
  std::uint8_t latch_ = 0;
  std::vector<std::string> lines_;
};

// Lines of a trace text, without empty ones.
std::vector<std::string> trace_lines(std::string_view text);
// Empty when the last lines of `actual` match `expected` (with the wildcards above);
// otherwise a description of the first difference.
std::string compare_tail(const std::vector<std::string>& actual,
                         const std::vector<std::string>& expected);

}  // namespace vantix::test
