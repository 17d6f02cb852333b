#include "selftest/size_probe.h"

#include <array>

#include "selftest/emulator_memory.h"

namespace dptest32 {

namespace {

constexpr std::uint32_t kSmallestDevice = 4096;
constexpr std::uint8_t kMarkAtZero = 0xA5;
constexpr std::uint8_t kMarkAbove = 0x5A;

class Prober {
 public:
  explicit Prober(int emul) : memory_(emul) {}

  // Reads or writes one byte; a failure is kept and every later call does nothing.
  std::uint8_t get(std::uint32_t offset) {
    std::array<std::uint8_t, 1> byte{};
    if (code_ == 0) code_ = memory_.read(offset, byte);
    return byte[0];
  }
  void put(std::uint32_t offset, std::uint8_t value) {
    const std::array<std::uint8_t, 1> byte{value};
    if (code_ == 0) code_ = memory_.write(offset, byte, true);
  }
  int code() const { return code_; }

 private:
  EmulatorMemory memory_;
  int code_ = 0;
};

}  // namespace

std::variant<std::uint32_t, ProbeFailure> probe_size(int emul, std::uint32_t address_space) {
  Prober bus(emul);
  const std::uint8_t saved_zero = bus.get(0);
  std::uint32_t size = address_space;
  bool holds = true;
  for (std::uint32_t above = kSmallestDevice; above < address_space && bus.code() == 0;
       above *= 2) {
    const std::uint8_t saved_above = bus.get(above);
    bus.put(0, kMarkAtZero);
    holds = bus.get(0) == kMarkAtZero;
    bus.put(above, kMarkAbove);
    const bool wrapped = bus.get(0) == kMarkAbove;
    // Put the cell above back first: when it is cell 0 again, cell 0's own value wins.
    bus.put(above, saved_above);
    bus.put(0, saved_zero);
    if (!holds || wrapped) {
      size = above;
      break;
    }
  }
  if (bus.code() != 0) return ProbeFailure{bus.code(), "while finding its size"};
  if (!holds) return ProbeFailure{0, "cell 0x00000000 does not hold data"};
  return size;
}

}  // namespace dptest32
