// Identity answers and status words.
#include <gtest/gtest.h>

#include "bus_host.h"

namespace vantix::test {
namespace {

// The mask chooses which bits of the answer are compared. 0xFF checks only the low byte of an
// early answer, and 0xFFFFF checks all twenty bits of a late one.
struct IdentityCase {
  const char* chain;
  std::uint32_t low_byte_mask;  // bits compared
  std::uint32_t expected;
};

class Identity : public testing::TestWithParam<IdentityCase> {};

TEST_P(Identity, AnswersTwentyBits) {
  SimBus bus(GetParam().chain);
  EXPECT_EQ(bus.host.identity(1) & GetParam().low_byte_mask, GetParam().expected);
}

// Worked late case "3/mod=1": type 3 << 3 gives 0x18, and version 1 adds 0. That identity byte
// sits in bits 12-19 as 0x18000, and module 1 adds 0x100, so the answer is 0x18100. For
// "31/ver=2", 31 << 3 | 1 = 0xF9, which gives 0xF9000.
INSTANTIATE_TEST_SUITE_P(
    Boards, Identity,
    testing::Values(
        // Early: bit 0 type 1, bit 1 version 2, bit 2 keeps the nibble non-zero.
        IdentityCase{"0", 0xFF, 0x04}, IdentityCase{"1", 0xFF, 0x05},
        IdentityCase{"1/ver=2", 0xFF, 0x07}, IdentityCase{"0/ver=2", 0xFF, 0x06},
        // Late: identity byte (type << 3 | version - 1) in bits 12-19, module in 8-11.
        IdentityCase{"0/layout=late/ver=3", 0xFFFFF, 0x02000}, IdentityCase{"2", 0xFFFFF, 0x10000},
        IdentityCase{"3", 0xFFFFF, 0x18000}, IdentityCase{"3/mod=1", 0xFFFFF, 0x18100},
        IdentityCase{"3/ver=8/mod=15", 0xFFFFF, 0x1FF00}, IdentityCase{"4", 0xFFFFF, 0x20000},
        IdentityCase{"31/ver=2", 0xFFFFF, 0xF9000}));

TEST(Identity, EarlyAnswerCarriesTheLiveStatusWord) {
  // The inputs are 0xA and the control nibble is 5. Bits 8-15 of the answer must read 0xA5, with
  // the inputs in the high nibble and the control in the low one.
  SimBus bus("0/inputs=0xA");
  bus.host.set_nibble(1, 0xE, 0x5);  // control lines of an early board
  bus.host.reset_target(true);
  EXPECT_EQ(bus.host.identity(1) >> 8 & 0xFF, 0xA5u);
}

// `type` is passed to status() for the board. `control_code` selects the nibble command that sets
// its control lines.
struct StatusCase {
  const char* chain;
  int type;
  std::uint8_t control_code;  // 0 when the board has no control lines
};

class StatusWord : public testing::TestWithParam<StatusCase> {};

// In the status word, bits 4-7 carry the inputs, bits 0-3 the control lines, and bit 11 (0x800)
// shows the target running. Bit 11 is cleared while reset is held.
TEST_P(StatusWord, ReportsInputsControlAndActivity) {
  const StatusCase& c = GetParam();
  SimBus bus(c.chain);
  BusHost& h = bus.host;
  bus.port->set(1, "inputs", "9");
  if (c.control_code) h.set_nibble(1, c.control_code, 0x6);
  h.reset_target(true);
  const std::uint32_t held = h.status(1, c.type);
  EXPECT_EQ(held & 0x800, 0u) << "held in reset";
  EXPECT_EQ((held >> 4) & 0xF, 9u);
  EXPECT_EQ(held & 0xF, c.control_code ? 6u : 0u);
  h.reset_target(false);
  EXPECT_EQ(h.status(1, c.type) & 0x800, 0x800u) << "running";
}

// Types 0 and 1 set control through 0xE and type 3 through 0x5. Type 2 has no control lines, so
// its low nibble stays 0.
INSTANTIATE_TEST_SUITE_P(Types, StatusWord,
                         testing::Values(StatusCase{"0", 0, 0xE}, StatusCase{"1", 1, 0xE},
                                         StatusCase{"2", 2, 0}, StatusCase{"3", 3, 0x5}));

TEST(StatusWord, TargetStopsWithoutTargetVoltage) {
  // The power setting of board 2 alone decides whether board 1 reports a running target. Power 1
  // stops it and power 3 lets it run.
  SimBus bus("3,3");
  bus.port->set(2, "power", "1");
  EXPECT_EQ(bus.host.status(1, 3) & 0x800, 0u);
  bus.port->set(2, "power", "3");
  EXPECT_EQ(bus.host.status(1, 3) & 0x800, 0x800u);
}

TEST(StatusWord, PicToolIgnoresEverythingButIdentity) {
  // A type 4 board ignores the address write and the status command. All 12 bits read high, and
  // the stored address stays 0x0.
  SimBus bus("4");
  BusHost& h = bus.host;
  h.set_address(1, 0x123, 5);
  h.command(1, 0xE);
  EXPECT_EQ(h.read_bits(0xE, 12), 0xFFFu) << "nobody drives the line during the frame";
  h.out(0xCF);
  bus.close();
  EXPECT_EQ(bus.rack.open().get(1, "address"), "0x0");
}

}  // namespace
}  // namespace vantix::test
