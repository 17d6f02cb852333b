/*
 * Checks the null backend on its own. The data and control registers each latch the last byte
 * written and read it back independently. Status always reads 0x10, so the return line looks high
 * and the chain counts no emulators. Queued reads fill their slots in order, and a burst leaves
 * its final byte on the data lines.
 */
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/device.h"

namespace pinbus::driverx {
namespace {

class NullBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BackendOpen opened = open_null_backend(PinbusConfig{"/cfg", {{"backend", "null"}}}, 0x378);
    ASSERT_NE(opened.port, nullptr) << opened.error;
    port_ = std::move(opened.port);
  }
  std::unique_ptr<PortBackend> port_;
};

TEST_F(NullBackendTest, DataRegisterReadsBackItsLatch) {
  for (std::uint8_t value : {0x55, 0xFF, 0x00, 0xCF}) {
    port_->write(kDataReg, value);
    EXPECT_EQ(port_->read(kDataReg), value);
    EXPECT_EQ(port_->read(kDataReg), value) << "a read must not change the latch";
  }
}

TEST_F(NullBackendTest, ControlRegisterReadsBackItsLatchApartFromData) {
  port_->write(kControlReg, 0x0C);
  port_->write(kDataReg, 0x4F);
  EXPECT_EQ(port_->read(kControlReg), 0x0C);
  EXPECT_EQ(port_->read(kDataReg), 0x4F);
}

TEST_F(NullBackendTest, ReturnLineStaysHighWhateverIsWritten) {
  // Status bit 4 high before and after every select pulse: the chain counts 0 emulators.
  for (std::uint8_t value : {0x4F, 0xCF, 0x00, 0x80}) {
    port_->write(kDataReg, value);
    // 0x10 is status bit 4, the return line, unchanged by any data byte.
    EXPECT_EQ(port_->read(kStatusReg), 0x10);
  }
  port_->write(kStatusReg, 0x00);
  EXPECT_EQ(port_->read(kStatusReg), 0x10) << "the status register is read-only";
}

TEST_F(NullBackendTest, QueueReadsLandInTheirSlots) {
  OpQueue queue;
  std::array<std::uint8_t, 3> slots{0xAA, 0xAA, 0xAA};
  ASSERT_TRUE(queue.queue_outp(kDataReg, 0x8F));
  ASSERT_TRUE(queue.queue_inp(kDataReg, &slots[0]));
  ASSERT_TRUE(queue.queue_inp(kStatusReg, &slots[1]));
  ASSERT_TRUE(queue.queue_outp(kDataReg, 0x0F));
  ASSERT_TRUE(queue.queue_inp(kDataReg, &slots[2]));
  port_->execute(queue.ops());
  // Each data read returns the write queued just before it, and the status read returns 0x10.
  EXPECT_EQ(slots, (std::array<std::uint8_t, 3>{0x8F, 0x10, 0x0F}));
}

TEST_F(NullBackendTest, BurstLeavesItsLastByteOnTheLines) {
  const std::array<std::uint8_t, 4> burst{0x81, 0x02, 0x83, 0x04};
  port_->write_burst(kDataReg, burst);
  EXPECT_EQ(port_->read(kDataReg), 0x04);
  // An empty span writes nothing, so the data latch keeps 0x04.
  port_->write_burst(kDataReg, {});
  EXPECT_EQ(port_->read(kDataReg), 0x04) << "an empty burst changes nothing";
}

}  // namespace
}  // namespace pinbus::driverx
