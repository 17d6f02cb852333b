// The contract every port backend keeps, run against each one: the three registers, the
// queue with its read slots, the burst, open and close, and a port that goes away. A new
// backend gets the whole suite by adding its rig to Rigs.
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "pinbus/driverx/device.h"
#include "port_rigs.h"

namespace pinbus::driverx::testing {
namespace {

// Status bit that carries the chain's return line; line() and the queue checks look only at this
// bit.
constexpr std::uint8_t kReturnLine = 0x10;
// Put in every read slot first, so a slot the queue never reached still holds it.
constexpr std::uint8_t kUnfilled = 0xA5;

#ifdef _WIN32
using Rigs = ::testing::Types<NullRig, SimRig, InpoutRig>;
#else
using Rigs = ::testing::Types<NullRig, SimRig, PpdevRig, DirectIoRig>;
#endif

// Typed fixture run once per rig in Rigs: SetUp opens the rig's backend, and each test takes what
// the return line should read after n pulses from the rig rather than fixing it.
template <typename Rig>
class PortBackendContract : public ::testing::Test {
 protected:
  void SetUp() override { open(); }
  void open() {
    BackendOpen opened = rig_.open();
    ASSERT_NE(opened.port, nullptr) << opened.error;
    port_ = std::move(opened.port);
  }
  // Destroying the backend is what closes it; the rig's released() is checked afterwards.
  void close() { port_.reset(); }
  // True when the return line reads high.
  bool line() { return (port_->read(kStatusReg) & kReturnLine) != 0; }
  // Deselect, then `pulses` select pulses, each a single write.
  void select_pulses(int pulses) {
    port_->write(kDataReg, 0x4F);
    port_->write(kDataReg, 0xCF);
    // Each pulse is two data writes, so after select_pulses(n) the latch holds 0x80 for any n of 1
    // or more and 0xCF for n of 0.
    for (int i = 0; i < pulses; ++i) {
      port_->write(kDataReg, 0x00);
      port_->write(kDataReg, 0x80);
    }
  }

  Rig rig_;
  std::unique_ptr<PortBackend> port_;
};

TYPED_TEST_SUITE(PortBackendContract, Rigs);

TYPED_TEST(PortBackendContract, DataRegisterReadsBackWhatWasWritten) {
  for (std::uint8_t value : {0x55, 0xFF, 0x4F, 0xCF}) {
    this->port_->write(kDataReg, value);
    EXPECT_EQ(this->port_->read(kDataReg), value);
    EXPECT_EQ(this->port_->read(kDataReg), value) << "a read must not change the latch";
  }
}

TYPED_TEST(PortBackendContract, ControlRegisterHoldsTheBusSetting) {
  this->port_->write(kControlReg, 0x0C);
  this->port_->write(kDataReg, 0x4F);
  EXPECT_EQ(this->port_->read(kControlReg), 0x0C);
  EXPECT_EQ(this->port_->read(kDataReg), 0x4F) << "the control register is apart from data";
}

TYPED_TEST(PortBackendContract, StatusCarriesTheReturnLineAndTakesNoWrites) {
  this->select_pulses(0);
  EXPECT_EQ(this->line(), this->rig_.line_after(0));
  this->select_pulses(1);
  EXPECT_EQ(this->line(), this->rig_.line_after(1));
  // Writes the opposite of the expected line, so a status register that took the write would flip
  // line().
  this->port_->write(kStatusReg, this->rig_.line_after(1) ? 0x00 : 0xFF);
  EXPECT_EQ(this->line(), this->rig_.line_after(1));
  // 0x80 is what the last pulse left in the data latch.
  EXPECT_EQ(this->port_->read(kDataReg), 0x80) << "a status write reached the data register";
}

TYPED_TEST(PortBackendContract, QueueRunsInOrderAndFillsEveryReadSlot) {
  std::array<std::uint8_t, 5> slots;
  slots.fill(kUnfilled);
  OpQueue queue;
  for (std::uint8_t value : {0x4F, 0xCF}) ASSERT_TRUE(queue.queue_outp(kDataReg, value));
  ASSERT_TRUE(queue.queue_inp(kStatusReg, &slots[0]));
  for (std::uint8_t value : {0x00, 0x80}) ASSERT_TRUE(queue.queue_outp(kDataReg, value));
  ASSERT_TRUE(queue.queue_inp(kStatusReg, &slots[1]));
  ASSERT_TRUE(queue.queue_inp(kDataReg, &slots[2]));
  ASSERT_TRUE(queue.queue_outp(kDataReg, 0x55));
  ASSERT_TRUE(queue.queue_inp(kDataReg, &slots[3]));
  // execute runs the queued ops in order and stores each input in its slot: slots[2] sees the 0x80
  // left by the pulse, slots[3] the 0x55 written just before it.
  this->port_->execute(queue.ops());

  EXPECT_EQ((slots[0] & kReturnLine) != 0, this->rig_.line_after(0));
  EXPECT_EQ((slots[1] & kReturnLine) != 0, this->rig_.line_after(1));
  EXPECT_EQ(slots[2], 0x80);
  EXPECT_EQ(slots[3], 0x55) << "the last read of the queue";
  // slots[4] was never queued, so it must still hold the marker.
  EXPECT_EQ(slots[4], kUnfilled) << "a slot outside the queue was written";
  EXPECT_EQ(this->port_->read(kDataReg), 0x55);
}

// Two pulses sent as one burst must leave the line as two single-write pulses would.
TYPED_TEST(PortBackendContract, BurstWritesEveryByteInOrder) {
  const std::vector<std::uint8_t> two_pulses{0x4F, 0xCF, 0x00, 0x80, 0x00, 0x80};
  this->port_->write_burst(kDataReg, two_pulses);
  EXPECT_EQ(this->line(), this->rig_.line_after(2));
  EXPECT_EQ(this->port_->read(kDataReg), 0x80);

  const std::vector<std::uint8_t> third_pulse{0x00, 0x80};
  this->port_->write_burst(kDataReg, third_pulse);
  EXPECT_EQ(this->line(), this->rig_.line_after(3));

  // An empty burst must change neither the latch nor the line.
  this->port_->write_burst(kDataReg, {});
  EXPECT_EQ(this->port_->read(kDataReg), 0x80) << "an empty burst changes nothing";
  EXPECT_EQ(this->line(), this->rig_.line_after(3));
}

TYPED_TEST(PortBackendContract, ClosingGivesBackWhatOpeningTook) {
  this->port_->write(kControlReg, 0x0C);
  this->close();
  // released() asks the rig whether what opening took, a claim, a granted range or a locked rack,
  // has been given back.
  EXPECT_TRUE(this->rig_.released());
  this->open();
  this->port_->write(kDataReg, 0x55);
  EXPECT_EQ(this->port_->read(kDataReg), 0x55) << "the port does not work after a reopen";
}

TYPED_TEST(PortBackendContract, VanishedPortFloatsHighAndLosesWrites) {
  // Rigs with nothing behind them that could go away, such as NullRig, skip at compile time.
  if constexpr (!TypeParam::kCanVanish) {
    GTEST_SKIP() << "nothing stands behind this backend that could go away";
  } else {
    this->port_->write(kDataReg, 0x55);
    this->rig_.vanish();
    this->port_->write(kDataReg, 0x00);
    this->port_->write(kControlReg, 0x0C);
    this->port_->write_burst(kDataReg, std::vector<std::uint8_t>{0x4F, 0xCF});
    // Once the port is gone, the writes above are lost and every register reads 0xFF.
    for (unsigned reg : {kDataReg, kStatusReg, kControlReg})
      EXPECT_EQ(this->port_->read(reg), 0xFF) << "register " << reg;

    std::array<std::uint8_t, 2> slots{0, 0};
    OpQueue queue;
    ASSERT_TRUE(queue.queue_outp(kDataReg, 0x80));
    ASSERT_TRUE(queue.queue_inp(kStatusReg, &slots[0]));
    ASSERT_TRUE(queue.queue_inp(kDataReg, &slots[1]));
    this->port_->execute(queue.ops());
    // Reads run through the queue also get 0xFF.
    EXPECT_EQ(slots, (std::array<std::uint8_t, 2>{0xFF, 0xFF}));
  }
}

}  // namespace
}  // namespace pinbus::driverx::testing
