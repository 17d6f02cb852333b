// Emulator commands: voltages, sizes, status word, captured address, the firmware
// acknowledge time-out, a lost emulator, and violated preconditions.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <ostream>
#include <string>

#include "bus_session.h"
#include "pbus32.h"
#include "support/temp_rack.h"
#ifdef _WIN32
#include "support/child_case.h"
#endif

namespace vantix::test {
namespace {

struct VoltageCase {
  int ev, tv;  // raw readings of firmware channels 0 and 1
  int v1, v2;  // tenths of a volt
};

void PrintTo(const VoltageCase& c, std::ostream* os) {
  *os << "ev " << c.ev << " tv " << c.tv;
}

class VoltageTest : public ::testing::TestWithParam<VoltageCase> {};

TEST_P(VoltageTest, RawReadingsBecomeTenthsOfAVolt) {
  const VoltageCase c = GetParam();
  TempRack rack("3/mod=1,2/fw=2");
  for (int emul : {1, 2}) {
    rack.set(emul, "raw_target", std::to_string(c.ev));
    rack.set(emul, "raw_ref", std::to_string(c.tv));
  }
  BusSession bus;
  ASSERT_EQ(bus.result(), 2);
  for (unsigned char emul : {1, 2}) {
    unsigned char v1 = 0xEE, v2 = 0xEE;
    EXPECT_EQ(dp_get_voltages(emul, &v1, &v2), 0);
    EXPECT_EQ(v1, c.v1) << "ev " << c.ev << " tv " << c.tv;
    EXPECT_EQ(v2, c.v2) << "ev " << c.ev << " tv " << c.tv;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, VoltageTest,
    ::testing::Values(VoltageCase{200, 100, 52, 31},  // 52.0 exactly; 31.36 rounds down
                      VoltageCase{101, 100, 28, 31},  // 27.745 rounds up
                      VoltageCase{160, 62, 66, 51},   // 66.23 down; 50.58 up
                      VoltageCase{0, 5, 0, 241},      // reference below 13 counts as 13
                      VoltageCase{3, 10, 0, 241},     // 9.65 rounds to 10: still below 1.0 V
                      VoltageCase{255, 13, 255, 241}  // 48.4 V does not fit: saturates
                      ));

// What the host reads from a fresh rack: each board that reports voltages at 3.3 V, inside
// the band the hardware monitor shows without a warning (3.1..3.4 V supply, target up to
// 5.2 V; gui/monitor/monitor_readings.cpp), and a 5.0 V target.
TEST(CommandsTest, FreshRackReadsEachBoardsNominalSupply) {
  TempRack rack("2,3,3/mod=1");
  BusSession bus;
  ASSERT_EQ(bus.result(), 3);
  for (unsigned char emul : {1, 2, 3}) {
    unsigned char target = 0, supply = 0;
    ASSERT_EQ(dp_get_voltages(emul, &target, &supply), 0) << int{emul};
    EXPECT_EQ(supply, 33) << int{emul};
    EXPECT_EQ(target, 50) << int{emul};
    EXPECT_GE(supply, 31) << int{emul};
    EXPECT_LE(supply, 34) << int{emul};
    EXPECT_LE(target, 52) << int{emul};
  }
}

TEST(CommandsTest, SizesInKibFromSizeCodes) {
  TempRack rack("3/maxsize=8/size=5,2/fw=2/maxsize=4/size=0");
  BusSession bus;
  ASSERT_EQ(bus.result(), 2);
  EXPECT_EQ(dp_get_maxsize(1), 1024);
  EXPECT_EQ(dp_get_currentsize(1), 128);
  EXPECT_EQ(dp_get_maxsize(2), 64);
  EXPECT_EQ(dp_get_currentsize(2), 4);
  EXPECT_EQ(dp_set_size(2, 65536), 0);
  EXPECT_EQ(dp_get_currentsize(2), 64);
  // A size beyond what the emulator can emulate is refused: no acknowledge.
  EXPECT_EQ(dp_set_size(2, 131072), -1);
  EXPECT_EQ(dp_get_currentsize(2), 64);
}

TEST(CommandsTest, StatusWordShowsInputsControlLinesAndTarget) {
  for (const char* chain : {"0/layout=early", "1/layout=early", "3/mod=1"}) {
    SCOPED_TRACE(chain);
    TempRack rack(chain);
    rack.set(1, "inputs", "0xA");
    BusSession bus;
    ASSERT_EQ(bus.result(), 1);
    ASSERT_EQ(dp_reset_target(1), 0);
    ASSERT_EQ(dp_set_cntl(1, 0x5), 0);
    int status = dp_read_stat(1);
    EXPECT_EQ(status & 0xFF, 0xA5);
    EXPECT_EQ(status & 0x800, 0) << "target held in reset is not active";
    ASSERT_EQ(dp_reset_target(0), 0);
    pb_delay(0);
    dp_read_stat(1);  // the target fetches as the port is used
    status = dp_read_stat(1);
    EXPECT_NE(status & 0x800, 0) << "released target runs";
    EXPECT_NE(status & 0x200, 0) << "its fetches are captured";
  }
}

TEST(CommandsTest, CapturedAddressAndTriggerFollowTheTarget) {
  for (const char* chain : {"0/layout=early", "1/layout=early", "3/mod=1"}) {
    SCOPED_TRACE(chain);
    TempRack rack(chain);
    rack.set(0, "prog_start", "0x1234");
    rack.set(0, "prog_length", "1");
    rack.set(0, "reset", "released");
    BusSession bus;
    ASSERT_EQ(bus.result(), 1);
    ASSERT_EQ(dp_set_add(1, 0x1234), 0);  // the trigger address
    dp_read_stat(1);
    const int status = dp_read_stat(1);
    EXPECT_NE(status & 0x100, 0) << "trigger matched";
    EXPECT_NE(status & 0x200, 0) << "address captured";
    EXPECT_EQ(dp_read_cap(1), 0x1234);
  }
}

TEST(CommandsTest, MissingAcknowledgeTimesOutAfterDeselect) {
  TempRack rack("2/fw=2/serial=99");
  rack.set(1, "noack", "1");
  rack.set(0, "trace", "1");
  {
    BusSession bus;
    ASSERT_EQ(bus.result(), 1);
    // Identification survives a silent firmware channel.
    EXPECT_EQ(pb_get_info(1)->hw_id, 2);
    EXPECT_EQ(pb_get_info(1)->fw_id, -1);
    const std::int32_t serial = pb_get_info(1)->serial_num;  // packed: copied, not referenced
    EXPECT_EQ(serial, 0);
    EXPECT_EQ(dp_get_pwrstat(1), -1);
    EXPECT_STREQ(pb_last_error(), "emulator 1 did not acknowledge the command");
    EXPECT_EQ(dp_set_size(1, 8192), -1);
  }
  EXPECT_EQ(compare_tail(trace_lines(rack.trace()), Wire().status(true).deselect().lines()), "");
}

TEST(CommandsTest, UnpluggedEmulatorLosesTheBus) {
  TempRack rack("0,0");
  rack.set(2, "unplug", "1");  // it takes its identification, then drops off
  BusSession bus;
  ASSERT_EQ(bus.result(), 2);
  EXPECT_GE(dp_read_stat(1), 0);
  dp_read_stat(2);                  // its second command: it drops off the chain
  EXPECT_EQ(dp_read_stat(1), -10);  // the chain changed
  EXPECT_EQ(dp_read_stat(1), -10);  // and every selection fails from now on
  EXPECT_EQ(dp_reset_target(1), -10);
  EXPECT_EQ(pb_get_count(), 1);
}

TEST(CommandsTest, OutOfChainQueriesAnswerWithoutTheBus) {
  TempRack rack("2/fw=2");
  BusSession bus;
  ASSERT_EQ(bus.result(), 1);
  unsigned char v1 = 0, v2 = 0;
  EXPECT_EQ(dp_get_serialnum(2), -10);
  EXPECT_EQ(dp_get_fwversion(2), -10);
  EXPECT_EQ(dp_read_modid(2), -10);
  EXPECT_EQ(dp_get_pwrstat(2), -10);
  EXPECT_EQ(dp_get_maxsize(2), -10);
  EXPECT_EQ(dp_get_voltages(2, &v1, &v2), -10);
}

using PreconditionDeathTest = ::testing::Test;

void init_and_set_arb() {
  pb_init(0x378, 0);
  dp_set_arb(2, 0);
}

void init_and_read_voltages() {
  pb_init(0x378, 0);
  unsigned char v1 = 0, v2 = 0;
  dp_get_voltages(1, &v1, &v2);
}

void init_and_write_from_emulator_zero() {
  pb_init(0x378, 0);
  unsigned char byte = 0;
  dp_write_block(0, 1, 0, 0, &byte, 1, 0, 0, 0);
}

// A line number, in GoogleTest's regular expressions (its simple ones on Windows).
#ifdef _WIN32
#define LINE_NUMBER "\\d+"
#else
#define LINE_NUMBER "[0-9]+"
#endif

TEST_F(PreconditionDeathTest, ViolationStopsTheProcessNamingConditionModuleAndLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempRack rack("0,2/fw=2");
  EXPECT_DEATH(pb_get_info(33), "Assertion failed: emul < 33, file xt3util, line " LINE_NUMBER);
  EXPECT_DEATH(init_and_set_arb(),
               "Assertion failed: .*has_arb.*, file xt3util, line " LINE_NUMBER);
  EXPECT_DEATH(init_and_read_voltages(), "has_volt.*xt3util");
  EXPECT_DEATH(init_and_write_from_emulator_zero(), "first != 0.*xt3util");
}

#ifdef _WIN32
// The second process of SecondProcessIsRefusedWhileThePortIsOpen on Windows
// (support/child_case.h).
constexpr const char* kSecondOpener = "CommandsTest.ChildFindsTheRackInUse";
TEST(CommandsTest, ChildFindsTheRackInUse) {
  if (!is_child_case(kSecondOpener)) GTEST_SKIP() << "the child of SecondProcessIsRefused...";
  const int result = pb_init(0x378, 0);
  const std::string why = pb_last_error();
  pb_shutdown();
  EXPECT_EQ(result, -2);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
}
#endif

// A second process finds the rack in use while this one has the port open.
TEST(CommandsTest, SecondProcessIsRefusedWhileThePortIsOpen) {
  TempRack rack("0");
  BusSession bus;
  ASSERT_EQ(bus.result(), 1);
#ifdef _WIN32
  const ProcessResult child = run_child_case(kSecondOpener, rack.dir());
  EXPECT_EQ(child.status, 0) << "the second opener must get -2 with a reason naming the rack in "
                                "use\n"
                             << child.out;
#else
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int result = pb_init(0x378, 0);
    const bool in_use = std::string(pb_last_error()).find("in use") != std::string::npos;
    _exit(result == -2 && in_use ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the second opener must get -2 with a reason naming the rack in use";
#endif
}

}  // namespace
}  // namespace vantix::test
