// Identification of every emulator type into its identity record.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "bus_session.h"
#include "pbus32.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

static_assert(sizeof(pb_info) == 21);

// The twelve flags in record order, as a string of 0 and 1:
// memopod pic word_data word_addr snapshot trig volt arb cntl addr_mask fw timing.
std::string flags(const pb_info& i) {
  std::string s;
  for (bool f : {i.is_memopod, i.is_pic_tool, i.word_data, i.word_addr, i.has_snapshot, i.has_trig,
                 i.has_volt, i.has_arb, i.has_cntl, i.has_addr_mask, i.has_xt3_fw, i.has_timing})
    s += f ? '1' : '0';
  return s;
}

struct IdentityCase {
  std::string name;
  std::string chain;  // one emulator
  int read_id;        // identity byte + 1
  int type, version, mod, addr_lines;
  std::string flags;
  int fw_id;
  long serial;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << c.name;
}

class IdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityTest, FillsTheRecordFromTheAnswer) {
  const IdentityCase& c = GetParam();
  TempRack rack(c.chain);
  BusSession bus;
  ASSERT_EQ(bus.result(), 1) << pb_last_error();
  const pb_info& info = *pb_get_info(1);
  EXPECT_EQ(info.hw_id, c.type);
  EXPECT_EQ(info.hw_ver, c.version);
  EXPECT_EQ(info.mod_id, c.mod);
  EXPECT_EQ(info.addr_lines, c.addr_lines);
  EXPECT_EQ(flags(info), c.flags);
  EXPECT_EQ(static_cast<unsigned char>(info.fw_id), c.fw_id);
  // A copy: the record is packed and gtest would bind a reference to the misaligned field.
  const std::int32_t serial = info.serial_num;
  EXPECT_EQ(serial, c.serial);
  EXPECT_EQ(pb_read_id(1), c.read_id);
  EXPECT_EQ(dp_get_serialnum(1), c.serial);
  EXPECT_EQ(dp_get_fwversion(1), static_cast<signed char>(c.fw_id));
  EXPECT_EQ(dp_read_modid(1), c.mod);
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, IdentityTest,
    ::testing::Values(
        //                name            chain                          id  t  v  m  lines
        IdentityCase{"Early8Bit", "0/layout=early", 1, 0, 1, 0, 20, "100011011000", 0, 0},
        IdentityCase{"Early16BitV2", "1/layout=early/ver=2", 10, 1, 2, 0, 20, "101111011000", 0, 0},
        IdentityCase{"Late8BitV3", "0/layout=late/ver=3", 3, 0, 3, 0, 20, "100011011000", 0, 0},
        IdentityCase{"Late16Bit", "1/layout=late", 9, 1, 1, 0, 20, "101111011000", 0, 0},
        IdentityCase{"Br3", "2/fw=2/serial=4242", 17, 2, 1, 0, 20, "100000100110", 2, 4242},
        IdentityCase{"Br3FirmwareOneHasNoSerial", "2/fw=1/serial=4242", 17, 2, 1, 0, 20,
                     "100000100110", 1, 0},
        IdentityCase{"Tessel3Pxm8", "3/mod=0/fw=5/serial=77", 25, 3, 1, 0, 25, "100011111111", 5,
                     77},
        IdentityCase{"Tessel3Pxm16", "3/mod=1/ver=2/fw=3/serial=0x80000001", 26, 3, 2, 1, 25,
                     "101011111111", 3, static_cast<std::int32_t>(0x80000001u)},
        IdentityCase{"Tessel3Dual8", "3/mod=2/fw=3/serial=0", 25, 3, 1, 2, 25, "101011111111", 3,
                     0},
        IdentityCase{"Tessel3Custom", "3/mod=3/fw=3/serial=0", 25, 3, 1, 3, 25, "101011111111", 3,
                     0},
        IdentityCase{"PicTool", "4", 33, 4, 1, 0, 20, "010000000000", 0, 0},
        IdentityCase{"Unsupported5", "5", 41, 5, 1, 0, 20, "000000000000", 0, 0},
        IdentityCase{"Unsupported31V8", "31/ver=8", 256, 31, 8, 0, 20, "000000000000", 0, 0}),
    [](const auto& info) { return info.param.name; });

// Type 2 with firmware 1 has no serial channel: channel 3 is never asked for.
TEST(IdentityTraceTest, Br3FirmwareOneNeverReadsTheSerialChannel) {
  for (const char* fw : {"1", "2"}) {
    TempRack rack(std::string("2/fw=") + fw);
    rack.set(0, "trace", "1");
    { BusSession bus; }
    const bool asked_serial = rack.trace().find("w 0 83\n") != std::string::npos;
    EXPECT_EQ(asked_serial, std::string(fw) != "1") << "firmware " << fw;
  }
}

}  // namespace
}  // namespace vantix::test
