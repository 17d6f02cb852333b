// dptest32 against a healthy chain: the port section and one block per emulator with
// everything the bus tells about it.
#include <gtest/gtest.h>

#include <string>

#include "self_test_run.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

// The block is compared exactly against block_of's text, which runs from the heading to the next
// empty line, so every line and its order matter.
struct IdentityCase {
  int emul;
  const char* block;
};

// One of every model, with identities that differ from the rack's defaults.
constexpr const char* kChain =
    "3/mod=1/serial=0x12345678/fw=7/maxsize=6/size=4,0/capacity=0x8000,1/layout=late/ver=3,"
    "2/fw=1/power=1,4,3/mod=3/maxsize=2/ver=2";

// The chain's entries, split at commas, are emulators 1 to 6 in order. For example,
// serial=0x12345678 on emulator 1 prints as 305419896 in decimal. The capacity=0x8000 on emulator
// 2, a Tessel II, still yields "Capacity not reported by this model".
const IdentityCase kIdentities[] = {
    {1,
     "Emulator #1: Tessel III - PXM-16 (16 bit)\n"
     "  Hardware version 1, firmware 7, serial number 305419896\n"
     "  Data path 16 bit, 25 address lines\n"
     "  Capacity 256 KBytes, current size 64 KBytes\n"
     "  Target 3.3 V, supply 3.3 V\n"
     "  Power enough, target voltage adequate\n"
     "  Features: address snapshot, trigger, arbitration, control lines, voltages, device "
     "size, timing"},
    {2,
     "Emulator #2: Tessel II - 8bit\n"
     "  Hardware version 1\n"
     "  Data path 8 bit, 20 address lines\n"
     "  Capacity not reported by this model\n"
     "  Features: address snapshot, trigger, arbitration, control lines"},
    {3,
     "Emulator #3: Tessel II - 16bit\n"
     "  Hardware version 3\n"
     "  Data path 16 bit, 20 address lines\n"
     "  Capacity not reported by this model\n"
     "  Features: address snapshot, trigger, arbitration, control lines"},
    {4,
     "Emulator #4: BR3 (Brisa III)\n"
     "  Hardware version 1, firmware 1, no serial number\n"
     "  Data path 8 bit, 20 address lines\n"
     "  Capacity 512 KBytes, current size 512 KBytes\n"
     "  Target 5.0 V, supply 3.3 V\n"
     "  Power enough, target voltage NOT ADEQUATE\n"
     "  Features: voltages, device size"},
    {5,
     "Emulator #5: Unknown Emulator\n"
     "  Type code 4, a PIC tool, not a memory emulator"},
    {6,
     "Emulator #6: Tessel III - PXM-C (Custom)\n"
     "  Hardware version 2, firmware 2, serial number 10006\n"
     "  Data path 16 bit, 25 address lines\n"
     "  Capacity 16 KBytes, current size 16 KBytes\n"
     "  Target 5.0 V, supply 3.3 V\n"
     "  Power enough, target voltage adequate\n"
     "  Features: address snapshot, trigger, arbitration, control lines, voltages, device "
     "size, timing"},
};

class HealthyChain : public testing::Test {
 protected:
  // Only emulator 1 is given 3.3 target volts, so its block reads "Target 3.3 V" while emulators 4
  // and 6 read 5.0 V.
  HealthyChain() : rack_(kChain) { rack_.set(1, "target_volts", "3.3"); }
  // The rack must outlive the run; the program reads it through the configuration.
  TempRack rack_;
};

TEST_F(HealthyChain, ReportsThePortAndEveryEmulator) {
  // No arguments: the default port 0x378 and delay 2 appear in the port section.
  const ProcessResult r = run_self_test({});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "Port 0x378, delay 2\n"
                       "  PINBUS configuration ..... OK\n"
                       "  Loop-back test ........... passed\n"
                       "  Chain length ............. 6 emulators\n"))
      << r.out;
  // On failure the emulator number and the whole output are printed, since block_of returns an
  // empty string when a heading is missing.
  for (const IdentityCase& c : kIdentities)
    EXPECT_EQ(block_of(r.out, "Emulator #" + std::to_string(c.emul) + ":"), c.block)
        << "emulator " << c.emul << " in\n"
        << r.out;
  // Without /M the report only names the option that would run the memory test.
  EXPECT_TRUE(contains(r.out, "\nMemory test not run (/M runs it)\n")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nSELF TEST PASSED\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

// The loader's way of starting it: "/w" and the port in eight hex digits, here a rack
// on another address.
TEST(PortOption, EightHexDigitsAsTheLoaderPassesThem) {
  TempRack rack("0");
  // The rack answers only at 0x278, so a pass shows that "/p00000278" was read as a hexadecimal
  // port.
  rack.set(0, "port", "0x278");
  const ProcessResult r = run_self_test({"/w", "/p00000278"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Port 0x278, delay 2\n")) << r.out;
  // A chain of one prints the singular "emulator".
  EXPECT_TRUE(contains(r.out, "Chain length ............. 1 emulator\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Emulator #1: Tessel II - 8bit\n")) << r.out;
}

// Without /M nothing is written and the target's reset line is not touched.
TEST(HealthyChainIdentity, LeavesEveryEmulatorAsItWas) {
  TempRack rack("3/maxsize=2,0/capacity=0x1000");
  // The reset line starts held, so the final check can show the run never released or toggled it.
  rack.set(0, "reset", "held");
  {
    // The scope ends this open handle before dptest32 runs on the same rack.
    sim::Rack open = rack.open();
    for (int e = 1; e <= 2; ++e)
      for (std::size_t i = 0; i < open.memory(e).size(); ++i)
        open.memory(e)[i] = static_cast<std::uint8_t>(i * 7 + e);
  }
  const auto before1 = rack.memory(1), before2 = rack.memory(2);
  const ProcessResult r = run_self_test({});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(rack.memory(1), before1);
  EXPECT_EQ(rack.memory(2), before2);
  EXPECT_EQ(rack.open().get(0, "reset"), "held");
}

// Emulator 2 drops off the chain after the three commands of the port's opening, at the
// first firmware read of the identification.
TEST(LostEmulator, BusErrorIsReportedAndTheMemoryTestNotStarted) {
  // unplug=3 is set on emulator 2, the Tessel III.
  TempRack rack("0/capacity=0x1000,3/unplug=3");
  const ProcessResult r = run_self_test({"/M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      contains(block_of(r.out, "Emulator #2:"), "  Capacity unreadable, current size unreadable\n"))
      << r.out;
  EXPECT_TRUE(
      block_of(r.out, "Emulator #2:").ends_with("  Bus ERROR: the emulator stopped answering"))
      << r.out;
  // Even with /M, a lost bus skips the memory test and the run fails.
  EXPECT_TRUE(r.out.ends_with("\nMemory test not run: the bus is lost\n\nSELF TEST FAILED\n"))
      << r.out;
}

}  // namespace
}  // namespace vantix::test
