// The port operations of framing and commands, compared line by line with the rack's
// trace of what crossed the port.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "bus_session.h"
#include "pbus32.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

// Runs `command` in a traced port session and returns the trace.
template <typename Command>
std::vector<std::string> traced(const TempRack& rack, unsigned char pace, Command command) {
  // Tracing is switched on before the session opens, so init is traced as well. That is why
  // callers compare only the tail.
  rack.set(0, "trace", "1");
  {
    // The inner scope runs pb_shutdown before the trace is read.
    BusSession bus(0x378, pace);
    // EXPECT, not ASSERT, because this helper returns a value; the command runs even when init
    // fails.
    EXPECT_GT(bus.result(), 0) << pb_last_error();
    command();
  }
  return trace_lines(rack.trace());
}

// The parentheses let a whole chained expression such as Wire(4).select_pulse() be passed as wire.
#define EXPECT_TAIL(actual, wire) EXPECT_EQ(compare_tail(actual, (wire).lines()), "")

class PaceTest : public ::testing::TestWithParam<unsigned char> {};

// A status read: selection (chain count, deselect, one select pulse), the command nibble,
// twelve clocked bits in one queued call, then the idle value alone.
TEST_P(PaceTest, StatusReadFramesAndPaces) {
  const unsigned char pace = GetParam();
  TempRack rack("0");
  const auto trace = traced(rack, pace, [] { dp_read_stat(1); });
  Wire wire(pace);
  // Expected: emulator 1 of a one-emulator chain is selected, command 0x0D is written, 12 bits of
  // any value are read, and 0xCF follows.
  wire.select(1, 1).write(0x0D).read_bits_any(0x0D, 12).write(0xCF);
  EXPECT_TAIL(trace, wire);
}

INSTANTIATE_TEST_SUITE_P(Paces, PaceTest, ::testing::Values(0, 4));

TEST(WireTraceTest, PaceFourMakesFourReadsAfterEachWriteAndEightPerPulseHalf) {
  TempRack rack("0");
  const auto trace = traced(rack, 4, [] { dp_read_stat(1); });
  const Wire pulse = Wire(4).select_pulse();
  // At pace 4, write 0x00 brings four reads and the extra pace() brings four more, so each half
  // has eight.
  const std::vector<std::string> expected = {
      "w 0 00", "r 0 00", "r 0 00", "r 0 00", "r 0 00", "r 0 00", "r 0 00", "r 0 00", "r 0 00",
      "w 0 80", "r 0 80", "r 0 80", "r 0 80", "r 0 80", "r 0 80", "r 0 80", "r 0 80", "r 0 80"};
  EXPECT_EQ(pulse.lines(), expected);
  // The tail starts at the last select pulse, so only that part of the selection is checked here.
  EXPECT_TAIL(trace, Wire(4).select_pulse().write(0x0D).read_bits_any(0x0D, 12).write(0xCF));
}

TEST(WireTraceTest, TimingWordGoesOutAsThreeUnpacedNibbles) {
  TempRack rack("3/mod=1");
  const auto trace = traced(rack, 0, [] { EXPECT_EQ(dp_set_timing(1, 0x2C5), 0); });
  Wire wire;
  // 0x2C5 goes out low nibble first: 5, C, 2 become 0x85, 0x0C, 0x82, with bit 7 set on the first
  // and third writes.
  wire.select(1, 1).write(0x04).write_unpaced(0x85).write_unpaced(0x0C).write_unpaced(0x82);
  wire.deselect();
  EXPECT_TAIL(trace, wire);
  // A fresh open of the rack reads back the stored timing as lowercase hex.
  EXPECT_EQ(rack.open().get(1, "timing"), "0x2c5");
}

TEST(WireTraceTest, AddressOfATessel3IsSentInEighths) {
  TempRack rack("0,3/mod=1");
  const auto trace = traced(rack, 2, [] { EXPECT_EQ(dp_set_add(2, 0x10), 0); });
  Wire wire(2);
  // At pace 2, emulator 2 of 2 is selected with two pulses after the chain count. Seven writes
  // follow, alternating bit 7 set and clear.
  wire.select(2, 2).write(0x0C);
  for (std::uint8_t nibble : {0x80, 0x08, 0x80, 0x00, 0x80, 0x00, 0x80}) wire.write(nibble);
  wire.deselect();
  EXPECT_TAIL(trace, wire);
}

TEST(WireTraceTest, AddressOfAnEightBitEmulatorTakesFiveNibbles) {
  TempRack rack("0");
  const auto trace = traced(rack, 0, [] { EXPECT_EQ(dp_set_add(1, 0x12345), 0); });
  Wire wire;
  wire.select(1, 1).write(0x0C);
  // 0x12345 goes out low nibble first: 5, 4, 3, 2, 1 become 0x85, 0x04, 0x83, 0x02, 0x81.
  for (std::uint8_t nibble : {0x85, 0x04, 0x83, 0x02, 0x81}) wire.write(nibble);
  EXPECT_TAIL(trace, wire.deselect());
}

struct SizeCase {
  unsigned long bytes;
  unsigned code;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.bytes << " bytes";
}

class SizeCodeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCodeTest, SizeHandshakeSendsTheCode) {
  const SizeCase c = GetParam();
  TempRack rack("3/maxsize=10");
  rack.set(1, "ack_delay", "0");
  const auto trace = traced(rack, 0, [&] {
    EXPECT_EQ(dp_set_size(1, c.bytes), 0);
    // The size comes back as 4 KiB shifted by the code. Code 3 gives 32 KiB, which is 32768 bytes.
    // 8191 bytes take code 0 (4 KiB), and 8192 take code 1.
    EXPECT_EQ(dp_get_currentsize(1), 4 << c.code);
  });
  // The size handshake itself comes before the firmware read of the current size.
  Wire wire;
  wire.select(1, 1).write(0x07).status(false).write(0x80 | c.code).status(false).deselect();
  const auto& expected = wire.lines();
  // The handshake is searched for anywhere in the trace, because the firmware read of the current
  // size follows it. compare_tail on a single line lets the wildcards match line by line.
  const auto begin = std::search(
      trace.begin(), trace.end(), expected.begin(), expected.end(),
      [](const std::string& a, const std::string& e) { return compare_tail({a}, {e}).empty(); });
  EXPECT_NE(begin, trace.end()) << "size handshake with code " << c.code << " not found";
}

INSTANTIATE_TEST_SUITE_P(Codes, SizeCodeTest,
                         ::testing::Values(SizeCase{8191, 0}, SizeCase{8192, 1}, SizeCase{32768, 3},
                                           SizeCase{131072, 5}, SizeCase{1u << 20, 8}));

TEST(WireTraceTest, FirmwareHandshakeReadsPowerStatus) {
  TempRack rack("2/fw=2");
  rack.set(1, "ack_delay", "0");
  rack.set(1, "power", "2");
  const auto trace = traced(rack, 0, [] { EXPECT_EQ(dp_get_pwrstat(1), 2); });
  Wire wire;
  wire.select(1, 1).write(0x06).status(false).write(0x82).status(false).write(0x00);
  // Power 2 is read as eight bits, most significant first. Each bit is a high clock write then a
  // low one, and only bit 1 reads back as 1.
  for (int bit = 7; bit >= 0; --bit)
    wire.write(0x80).status(false).write(0x00).status(((2 >> bit) & 1) != 0);
  wire.write(0x80).status(false).write(0x00).write(0xCF);
  EXPECT_TAIL(trace, wire);
}

TEST(WireTraceTest, ResetReachesEveryEmulator) {
  TempRack rack("0,1,3/mod=1");
  auto trace = traced(rack, 0, [] { EXPECT_EQ(dp_reset_target(1), 0); });
  // Holding reset writes 0x03 and expects two status reads of any value; the rack then reports the
  // reset as "held".
  EXPECT_TAIL(trace, Wire().deselect().write(0x03).status().status().write(0xCF));
  EXPECT_EQ(rack.open().get(0, "reset"), "held");

  trace = traced(rack, 0, [] { EXPECT_EQ(dp_reset_target(0), 0); });
  // Releasing writes 0x02 with no status reads, and the rack reports the reset as "released".
  EXPECT_TAIL(trace, Wire().deselect().write(0x02).write(0xCF));
  EXPECT_EQ(rack.open().get(0, "reset"), "released");
}

TEST(WireTraceTest, SelectingBeyondTheChainMakesNoBusTraffic) {
  TempRack rack("0,0");
  const auto baseline = traced(rack, 0, [] {});
  const auto after = traced(rack, 0, [] {
    EXPECT_EQ(dp_read_stat(3), -10);
    EXPECT_EQ(dp_set_add(3, 0), -10);
  });
  // Both commands return -10 for emulator 3 of 2, and the trace has exactly as many lines as a
  // session that sent no command.
  EXPECT_EQ(after.size(), baseline.size());
}

TEST(WireTraceTest, ResetWithNoEmulatorWritesNothing) {
  TempRack rack("");
  rack.set(0, "trace", "1");
  std::size_t lines_after_init = 0;
  {
    BusSession bus;
    // With an empty chain, init counts 0 emulators.
    ASSERT_EQ(bus.result(), 0);
  }
  lines_after_init = trace_lines(rack.trace()).size();
  {
    BusSession bus;
    EXPECT_EQ(dp_reset_target(1), -10);
  }
  // Resetting emulator 1 on the empty chain returns -10, and the trace ends up with the same
  // number of lines as the session that only ran init.
  EXPECT_EQ(trace_lines(rack.trace()).size(), lines_after_init);
}

}  // namespace
}  // namespace vantix::test
