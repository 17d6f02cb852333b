// The narrow interface every port backend fills: one mapped printer port of three
// registers, addressed by offset (0 data, 1 status, 2 control).
//
// It lives in a folder of its own, below both the bus library and the simulated rack: the
// rack's port implements it and the library's backends drive it, so neither has to include
// the other's internals to meet here. Header only, standard C++ only.
#pragma once

#include <cstdint>
#include <span>

namespace pinbus::driverx {

inline constexpr unsigned kDataReg = 0;
inline constexpr unsigned kStatusReg = 1;
inline constexpr unsigned kControlReg = 2;

// One operation of a queue. A read lands in *slot.
// No default member initialisers: queues are built on the stack for every serial read and
// must not pay for clearing slots they are about to fill.
struct PortOp {
  bool is_read;
  std::uint8_t offset;
  std::uint8_t value;
  std::uint8_t* slot;
};

class PortBackend {
 public:
  virtual ~PortBackend() = default;

  virtual void write(unsigned offset, std::uint8_t value) = 0;
  virtual std::uint8_t read(unsigned offset) = 0;

  // One driver call: every operation in order, reads into their slots.
  virtual void execute(std::span<const PortOp> ops) {
    for (const PortOp& op : ops) {
      if (op.is_read)
        *op.slot = read(op.offset);
      else
        write(op.offset, op.value);
    }
  }

  // One driver call: the bytes written in order to one register, unpaced.
  virtual void write_burst(unsigned offset, std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) write(offset, b);
  }
};

}  // namespace pinbus::driverx
