// Firmware channels and the size handshake.
#include <gtest/gtest.h>

#include "bus_host.h"

namespace vantix::test {
namespace {

// Gives a channel number, how many bits the host reads from it, and the value the shared chain
// description should produce for that read.
struct ChannelCase {
  std::uint8_t channel;
  int bits;
  std::int64_t expected;
};

class Channels : public testing::TestWithParam<ChannelCase> {};

TEST_P(Channels, ReadThroughTheHandshake) {
  // Each channel reads one key of this description. Channel 0 reads raw_target, 1 reads raw_ref, 2
  // power, 3 serial, 5 maxsize, 6 size and 7 fw. Channel 4 has no key here and reads 0.
  SimBus bus("3/raw_target=200/raw_ref=100/power=1/serial=0x89abcdef/maxsize=10/size=6/fw=5");
  const ChannelCase& c = GetParam();
  EXPECT_EQ(bus.host.read_channel(1, c.channel, c.bits), c.expected);
}

// In the last case, reading 12 bits of channel 7 (value 5) gives 5 << 4 = 80. The 8-bit value
// arrives first, and the four extra bits come in as zeros.
INSTANTIATE_TEST_SUITE_P(Tessel3, Channels,
                         testing::Values(ChannelCase{0, 8, 200}, ChannelCase{1, 8, 100},
                                         ChannelCase{2, 8, 1}, ChannelCase{3, 32, 0x89abcdef},
                                         ChannelCase{5, 8, 10}, ChannelCase{6, 8, 6},
                                         ChannelCase{7, 8, 5}, ChannelCase{4, 8, 0},
                                         // Bits beyond a channel's width read 0.
                                         ChannelCase{7, 12, 5 << 4}));

TEST(Channels, Br3WithFirmwareOneHasNoSerialNumber) {
  // Both BR3 boards have serial 77. The one with fw=1 reads 0 on channel 3, and the other reads
  // 77.
  SimBus bus("2/fw=1/serial=77,2/serial=77");
  EXPECT_EQ(bus.host.read_channel(1, 3, 32), 0);
  EXPECT_EQ(bus.host.read_channel(2, 3, 32), 77);
}

// After command 0x6 the line stays high until the board acknowledges. With ack_delay=4 it takes
// exactly four polls to drop.
TEST(Channels, AcknowledgeComesAfterItsDelay) {
  SimBus bus("3/ack_delay=4");
  BusHost& h = bus.host;
  h.command(1, 0x6);
  int polls = 0;
  while (h.line()) ++polls;
  EXPECT_EQ(polls, 4);
  h.deselect();
}

TEST(Channels, NeverAcknowledgedTimesOut) {
  // noack applies only to board 1. After its timeout, board 2 must still answer normally.
  SimBus bus("3/noack=1,3");
  EXPECT_EQ(bus.host.read_channel(1, 7, 8), BusHost::kTimedOut);
  EXPECT_EQ(bus.host.read_channel(2, 7, 8), 2) << "the next board still answers";
}

TEST(Channels, BoardsWithoutFirmwareNeverAcknowledge) {
  SimBus bus("0,4");
  EXPECT_EQ(bus.host.read_channel(1, 7, 8), BusHost::kTimedOut);
  EXPECT_EQ(bus.host.read_channel(2, 7, 8), BusHost::kTimedOut);
}

TEST(SizeHandshake, StoresTheCodeOrRefusesOneTooLarge) {
  // maxsize=9 makes 9 the largest code accepted, so 10 is refused and channel 6 keeps 9. Board 2
  // is a BR3 with no maxsize, and it refuses 8. Its accepted code 3 is what gets saved.
  SimBus bus("3/maxsize=9,2");
  BusHost& h = bus.host;
  EXPECT_EQ(h.set_size(1, 5), 0);
  EXPECT_EQ(h.read_channel(1, 6, 8), 5);
  EXPECT_EQ(h.set_size(1, 9), 0);
  EXPECT_EQ(h.set_size(1, 10), BusHost::kTimedOut) << "above the largest code";
  EXPECT_EQ(h.read_channel(1, 6, 8), 9) << "a refused code changes nothing";
  EXPECT_EQ(h.set_size(2, 3), 0);
  EXPECT_EQ(h.set_size(2, 8), BusHost::kTimedOut) << "BR3's default largest code is 7";
  bus.close();
  EXPECT_EQ(bus.rack.open().get(2, "size"), "3");
}

TEST(SizeHandshake, NeverAcknowledgedAndUnsizedBoards) {
  // Size codes time out both on a Tessel III that never acknowledges and on a type 0 board.
  SimBus bus("3/noack=1,0");
  EXPECT_EQ(bus.host.set_size(1, 1), BusHost::kTimedOut);
  EXPECT_EQ(bus.host.set_size(2, 1), BusHost::kTimedOut);
}

}  // namespace
}  // namespace vantix::test
