// Address register, data streams, byte orders, checksum answer, arbitration.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "bus_host.h"

namespace vantix::test {
namespace {

std::vector<std::uint8_t> ramp(std::size_t n, std::uint8_t first = 1) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

// Each kind of unit: where the host's address lands in the memory file, how far the
// register moves per unit, and the order a read hands the bytes back.
struct UnitCase {
  const char* chain;
  std::uint32_t host_address;  // as the host sends it
  int nibble_count;
  std::size_t file_offset;              // where the first unit lands
  const char* register_after;           // after reading one unit back
  std::vector<std::uint8_t> read_back;  // bytes of the first unit as a read delivers them
};

class Units : public testing::TestWithParam<UnitCase> {};

TEST_P(Units, WriteStoresAndAdvancesReadDeliversInBoardOrder) {
  const UnitCase& c = GetParam();
  SimBus bus(c.chain);
  BusHost& h = bus.host;
  const std::size_t unit = c.read_back.size();
  const std::vector<std::uint8_t> data = ramp(2 * unit, 0x11);
  h.set_address(1, c.host_address, c.nibble_count);
  EXPECT_TRUE(h.write_stream(1, data));
  h.set_address(1, c.host_address, c.nibble_count);
  EXPECT_EQ(h.read_stream(1, unit), c.read_back);
  bus.close();
  const std::vector<std::uint8_t> mem = bus.rack.memory(1);
  ASSERT_GE(mem.size(), c.file_offset + data.size());
  EXPECT_EQ(std::vector<std::uint8_t>(mem.begin() + static_cast<long>(c.file_offset),
                                      mem.begin() + static_cast<long>(c.file_offset + data.size())),
            data);
  EXPECT_EQ(bus.rack.open().get(1, "address"), c.register_after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Units,
    testing::Values(
        // 8-bit: byte a is file byte a.
        UnitCase{"0", 0x100, 5, 0x100, "0x101", {0x11}},
        // Word-addressed 16-bit: unit u is file bytes 2u, 2u+1, read back second first.
        UnitCase{"1", 0x80, 5, 0x100, "0x81", {0x12, 0x11}},
        // Tessel III 8-bit: the host sends eighths.
        UnitCase{"3", 0x100 * 8, 7, 0x100, "0x101", {0x11}},
        // Byte-addressed 16-bit: register counts bytes, +2 per unit, read in order taken.
        UnitCase{"3/mod=1", 0x100 * 8, 7, 0x100, "0x102", {0x11, 0x12}},
        UnitCase{"2", 0x100, 5, 0x100, "0x101", {0x11}}));

TEST(Addresses, WrapAtTheEmulatedSize) {
  SimBus bus("3/size=0,0/capacity=0x1000");
  BusHost& h = bus.host;
  h.set_address(1, 0x1FFF * 8, 7);  // 8 KiB address in a 4 KiB device
  EXPECT_TRUE(h.write_stream(1, std::vector<std::uint8_t>{0xAB, 0xCD}));
  h.set_address(2, 0x1001, 5);
  EXPECT_TRUE(h.write_stream(2, std::vector<std::uint8_t>{0x5A}));
  bus.close();
  const std::vector<std::uint8_t> m1 = bus.rack.memory(1);
  EXPECT_EQ(m1[0xFFF], 0xAB);
  EXPECT_EQ(m1[0x000], 0xCD);
  EXPECT_EQ(bus.rack.memory(2)[1], 0x5A);
}

TEST(Addresses, RegisterTakesOnlyItsWidthAndLoadsAtFrameEnd) {
  SimBus bus("0,3");
  BusHost& h = bus.host;
  h.command(1, 0xC);
  h.nibbles(0xFFFFFFF, 7);  // two nibbles too many
  h.deselect();
  h.command(2, 0xC);
  h.nibbles(0xFFFFFFF, 7);
  h.out(0xCF);
  bus.close();
  sim::Rack rack = bus.rack.open();
  EXPECT_EQ(rack.get(1, "address"), "0xfffff");
  EXPECT_EQ(rack.get(2, "address"), "0x1ffffff");
}

TEST(Checksum, AnswersTheHostsNibble) {
  SimBus bus("0");
  BusHost& h = bus.host;
  EXPECT_TRUE(h.write_stream(1, std::vector<std::uint8_t>{0x12}));
  EXPECT_TRUE(h.write_stream(1, ramp(300)));
  EXPECT_TRUE(h.write_stream(1, {})) << "an empty stream answers the nibble 6";
  // A wrong nibble is answered with the inverse of its bit 0.
  for (std::uint8_t wrong : {0x2, 0x3}) {
    h.command(1, 0xA);
    h.out(0x80 | 0x1);
    h.out(0x0);  // byte 0x01: checksum is 0xF5
    h.out(0x80 | wrong);
    EXPECT_EQ(h.line(), (wrong & 1) == 0) << int{wrong};
    h.deselect();
  }
}

TEST(Checksum, CorruptedNibbleFailsAndSpoilsMemoryForNStreams) {
  SimBus bus("0/corrupt=2");
  BusHost& h = bus.host;
  const std::vector<std::uint8_t> data = ramp(16);
  for (int stream = 0; stream < 3; ++stream) {
    h.set_address(1, 0, 5);
    EXPECT_EQ(h.write_stream(1, data), stream >= 2) << "stream " << stream;
    h.set_address(1, 0, 5);
    EXPECT_EQ(h.read_stream(1, data.size()) == data, stream >= 2) << "stream " << stream;
  }
  EXPECT_TRUE(h.write_stream(1, {})) << "the knob ran out";
}

TEST(Checksum, AlwaysCorruptedEvenAnEmptyStream) {
  SimBus bus("0/corrupt=always");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(bus.host.write_stream(1, {}));
}

TEST(Checksum, HalfByteAtFrameEndIsDiscarded) {
  SimBus bus("0");
  BusHost& h = bus.host;
  h.command(1, 0xA);
  h.out(0x81);
  h.out(0x02);  // 0x21 stored
  h.out(0x83);  // half a byte, then the frame ends
  h.deselect();
  bus.close();
  const std::vector<std::uint8_t> mem = bus.rack.memory(1);
  EXPECT_EQ(mem[0], 0x21);
  EXPECT_EQ(mem[1], 0x00);
}

TEST(Arbitration, ReadyComesAfterTheDelayWhileRunning) {
  SimBus bus("3/arb_delay=5");
  BusHost& h = bus.host;
  h.command(1, 0xA);
  h.out(0x81);
  h.out(0x00);
  h.out(0x0F);  // bus request: no clock change
  int polls = 0;
  while (!h.line() && polls < 100) ++polls;
  EXPECT_EQ(polls, 5);
  h.deselect();
  h.reset_target(true);
  h.command(1, 0xA);
  EXPECT_EQ(h.wait_ready(), 0);
  EXPECT_TRUE(h.line()) << "ready at once while the target is held";
  h.deselect();
}

TEST(Arbitration, ArbitratedStreamStoresEveryUnit) {
  SimBus bus("1");
  BusHost& h = bus.host;
  h.command(1, 0xA);
  for (std::uint8_t b : {0x10, 0x20, 0x30, 0x40}) {
    h.out(static_cast<std::uint8_t>((b & 0xF) | 0x80));
    h.out(static_cast<std::uint8_t>(b >> 4));
    if (b == 0x20 || b == 0x40) {
      EXPECT_EQ(h.wait_ready(), 0);
    }
  }
  h.deselect();
  bus.close();
  const std::vector<std::uint8_t> mem = bus.rack.memory(1);
  EXPECT_EQ(std::vector<std::uint8_t>(mem.begin(), mem.begin() + 4),
            (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40}));
}

TEST(Arbitration, NeverReadyKnobAndBoardsWithoutArbitration) {
  for (const char* chain : {"0/noready=1", "2"}) {
    SimBus bus(chain);
    bus.host.command(1, 0x9);
    EXPECT_EQ(bus.host.wait_ready(), BusHost::kTimedOut) << chain;
    bus.host.out(0xCF);
  }
}

TEST(Arbitration, ModeIsKeptPerEmulator) {
  SimBus bus("0,3,2");
  for (int emul : {1, 2, 3}) bus.host.set_nibble(emul, 0x8, static_cast<std::uint8_t>(emul));
  bus.close();
  sim::Rack rack = bus.rack.open();
  EXPECT_EQ(rack.get(1, "arb"), "1");
  EXPECT_EQ(rack.get(2, "arb"), "2");
  EXPECT_EQ(rack.get(3, "arb"), "0") << "BR3 has no arbitration";
}

TEST(Timing, ThreeNibblesForTesselIIIOnly) {
  SimBus bus("3,0");
  for (int emul : {1, 2}) {
    bus.host.command(emul, 0x4);
    bus.host.nibbles(0x2C5, 3);
    bus.host.deselect();
  }
  bus.close();
  sim::Rack rack = bus.rack.open();
  EXPECT_EQ(rack.get(1, "timing"), "0x2c5");
  EXPECT_EQ(rack.get(2, "timing"), "0x0");
}

}  // namespace
}  // namespace vantix::test
