#include <cstdint>
#include <memory>

#include "pinbus/driverx/backends.h"

namespace pinbus::driverx {

namespace {

// A port with nothing attached that costs as little as possible, for measuring the library's
// own work per operation. The data register reads back its latch, so the loop-back test
// passes; the return line (status bit 4) stays high, so the chain counts 0 emulators.
class NullPort final : public PortBackend {
 public:
  static constexpr std::uint8_t kIdleStatus = 0x10;

  void write(unsigned offset, std::uint8_t value) override {
    if (offset == kDataReg) data_ = value;
    if (offset == kControlReg) control_ = value;
  }

  std::uint8_t read(unsigned offset) override {
    switch (offset) {
      case kDataReg:
        return data_;
      case kControlReg:
        return control_;
      default:
        return kIdleStatus;
    }
  }

  // Overridden so a queue costs one virtual call, not one per operation.
  void execute(std::span<const PortOp> ops) override {
    for (const PortOp& op : ops) {
      if (op.is_read)
        *op.slot = NullPort::read(op.offset);
      else
        NullPort::write(op.offset, op.value);
    }
  }

  // Only the last byte of a burst stays on the lines.
  void write_burst(unsigned offset, std::span<const std::uint8_t> bytes) override {
    if (!bytes.empty()) NullPort::write(offset, bytes.back());
  }

 private:
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0;
};

}  // namespace

BackendOpen open_null_backend(const PinbusConfig& /*config*/, unsigned /*base*/) {
  return {std::make_unique<NullPort>(), {}};
}

}  // namespace pinbus::driverx
