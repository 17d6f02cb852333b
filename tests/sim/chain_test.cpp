// Chain presence on the return line, selection and command routing.
#include <gtest/gtest.h>

#include <string>

#include "bus_host.h"

namespace vantix::test {
namespace {

// Builds a comma-separated chain description from `count` copies of `item`. The comma goes before
// every entry but the first, so chain_of(3) gives "0,0,0" and chain_of(0) gives an empty
// description.
std::string chain_of(int count, std::string_view item = "0") {
  std::string chain;
  for (int i = 0; i < count; ++i) chain += (i ? "," : "") + std::string(item);
  return chain;
}

// `emulators` is how many boards the description holds and `counted` is what count_chain must
// report. The two differ only at 32 boards.
struct CountCase {
  int emulators;
  int counted;
};

class ChainCount : public testing::TestWithParam<CountCase> {};

TEST_P(ChainCount, CountsAsTheHostSeesIt) {
  SimBus bus(chain_of(GetParam().emulators));
  EXPECT_EQ(bus.host.count_chain(), GetParam().counted);
}

// 32 boards pull the line low after every one of the host's 32 pulses: no count at all.
INSTANTIATE_TEST_SUITE_P(Lengths, ChainCount,
                         testing::Values(CountCase{0, 0}, CountCase{1, 1}, CountCase{2, 2},
                                         CountCase{31, 31}, CountCase{32, 0}));

// After deselect the line reads high. Each of the three pulses then reaches a board and reads low.
// The fourth pulse runs past the last board and reads high. Writing 0x4F afterwards must not pull
// the line low again.
TEST(ChainPresence, LineLevelsFollowThePulses) {
  SimBus bus("0,1,3");
  BusHost& h = bus.host;
  h.deselect();
  EXPECT_TRUE(h.line());
  for (int k = 1; k <= 3; ++k) {
    h.pulse();
    EXPECT_FALSE(h.line()) << "after pulse " << k;
  }
  h.pulse();
  EXPECT_TRUE(h.line());
  h.out(0x4F);
  EXPECT_TRUE(h.line()) << "a frame end restarts the count";
}

TEST(ChainPresence, StuckLineOverridesEverything) {
  // Either stuck level hides both boards from count_chain, so the count is 0.
  for (const char* level : {"low", "high"}) {
    SimBus bus("0,0");
    bus.port->set(0, "stuck", level);
    EXPECT_EQ(bus.host.count_chain(), 0) << level;
  }
}

TEST(ChainPresence, UnplugDropsTheBoardAndEverythingBehindIt) {
  // The second board carries unplug=2. It takes two commands, and the third removes it partway
  // through a frame. After that only board 1 answers, so the board behind it is lost too, and the
  // saved state marks board 2 as not present.
  SimBus bus("0,0/unplug=2,0");
  BusHost& h = bus.host;
  ASSERT_EQ(h.count_chain(), 3);
  h.identity(2);
  h.identity(2);
  EXPECT_EQ(h.count_chain(), 3) << "two commands are still taken";
  h.command(2, 0xD);  // the third pulls it out mid-frame
  EXPECT_TRUE(h.line()) << "emulator 2 is gone: pulse 2 finds the end of the chain";
  h.out(0xCF);
  EXPECT_EQ(h.count_chain(), 1);
  bus.close();
  EXPECT_EQ(bus.rack.open().get(2, "present"), "0");
}

TEST(Routing, CommandsGoToThePulsedPositionOnly) {
  SimBus bus("0,0,0");
  bus.host.set_address(2, 0x12345, 5);
  // Position 4 is past the end of a three-board chain. The test expects that boards 1 and 3 keep
  // register 0x0 and only board 2 takes 0x12345.
  bus.host.set_address(4, 0x54321, 5);  // nobody at 4
  bus.close();
  sim::Rack rack = bus.rack.open();
  EXPECT_EQ(rack.get(1, "address"), "0x0");
  EXPECT_EQ(rack.get(2, "address"), "0x12345");
  EXPECT_EQ(rack.get(3, "address"), "0x0");
}

// The low nibbles written are 1, 2 and 3, but 0x82 keeps bit 7 as it was, so only 1 and 3 are
// taken. The register reads 0x31, so the later nibble lands in the higher digit.
TEST(Routing, WritesWithoutAClockChangeClockNothing) {
  SimBus bus("0");
  BusHost& h = bus.host;
  h.command(1, 0xC);
  h.out(0x81);
  h.out(0x82);  // D7 unchanged: no nibble
  h.out(0x03);
  h.deselect();
  bus.close();
  EXPECT_EQ(bus.rack.open().get(1, "address"), "0x31");
}

TEST(Routing, NoPortAtOtherAddressesOrWithTheKnob) {
  {
    // With the port placed at 0x278 every read returns 0xFF and no board is counted. The next
    // block shows a working port: both the data latch and register 2 read back what was written.
    SimBus bus("0", 0x278);
    bus.host.out(0x55);
    EXPECT_EQ(bus.port->read(0), 0xFF);
    EXPECT_EQ(bus.host.count_chain(), 0);
  }
  {
    SimBus bus("0");
    bus.host.out(0x55);
    EXPECT_EQ(bus.port->read(0), 0x55) << "the data latch reads back";
    bus.port->write(2, 0x0C);
    EXPECT_EQ(bus.port->read(2), 0x0C);
  }
  TempRack rack("0");
  // The rack-wide noport setting makes a port at an explicit base of 0x378 read 0xFF as well.
  rack.set(0, "noport", "1");
  sim::SimPort port(rack.open(), 0x378);
  port.write(0, 0x55);
  EXPECT_EQ(port.read(0), 0xFF);
}

}  // namespace
}  // namespace vantix::test
