// dptest32 /M: every memory emulator is tested over its emulated size and gets its
// contents back, whether its test passes or fails.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "self_test_run.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

using Memories = std::vector<std::vector<std::uint8_t>>;

// A rack whose memories hold seeded random bytes, so "unchanged" means something.
class FilledRack {
 public:
  explicit FilledRack(const char* chain) : rack_(chain) {
    sim::Rack open = rack_.open();
    std::mt19937 random(20261213);
    for (int e = 1; e <= open.emulator_count(); ++e)
      for (std::uint8_t& b : open.memory(e)) b = static_cast<std::uint8_t>(random());
    count_ = open.emulator_count();
  }
  const TempRack& rack() const { return rack_; }
  Memories memories() const {
    Memories all;
    for (int e = 1; e <= count_; ++e) all.push_back(rack_.memory(e));
    return all;
  }

 private:
  TempRack rack_;
  int count_ = 0;
};

constexpr const char* kAllPatterns =
    ": saving, 0x55, 0xAA, walking ones, walking zeros, address in data, restoring: PASS\n";

// One of every memory model, sizes kept small; the Tessel II sizes are found by the test.
TEST(MemoryTest, PassesAndLeavesEveryEmulatorUnchanged) {
  FilledRack filled(
      "3/mod=1/maxsize=3,0/capacity=0x4000,1/capacity=0x2000,2/maxsize=2,4,"
      "3/maxsize=4/size=2");
  const Memories before = filled.memories();
  const ProcessResult r = run_self_test({"/m"});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string expected =
      std::string("Memory test (target held in reset)\n") + "  Emulator #1, 32 KBytes" +
      kAllPatterns + "  Emulator #2, 16 KBytes" + kAllPatterns + "  Emulator #3, 8 KBytes" +
      kAllPatterns + "  Emulator #4, 16 KBytes" + kAllPatterns +
      "  Emulator #5: skipped, not a memory emulator\n"
      "  Emulator #6, 16 KBytes" +
      kAllPatterns +
      "  Target reset released\n"
      "  Summary: 5 passed, 0 failed, 1 skipped\n"
      "\nSELF TEST PASSED\n";
  EXPECT_TRUE(r.out.ends_with(expected)) << r.out;
  EXPECT_EQ(filled.memories(), before);
  EXPECT_EQ(filled.rack().open().get(0, "reset"), "released");
}

// The corrupt knob flips a nibble of the next write stream; without packet checksums it
// lands in memory, where the read-back finds it. Emulator 2's first pattern block is that
// stream; the knob is used up by then, so the restore succeeds.
TEST(MemoryTest, DataErrorFailsTheEmulatorAndItsContentsComeBack) {
  FilledRack filled("3/maxsize=2,3/maxsize=2,0/capacity=0x1000");
  filled.rack().set(2, "corrupt", "1");
  const Memories before = filled.memories();
  const ProcessResult r = run_self_test({"/M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, std::string("  Emulator #1, 16 KBytes") + kAllPatterns)) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "  Emulator #2, 16 KBytes: saving, 0x55, restoring: FAIL\n"
                       "    Memory ERROR at 0x00000000 with pattern 0x55: wrote 0x55, read 0x5D\n"
                       "    Contents restored and verified\n"
                       "  Emulator #3, 4 KBytes" +
                           std::string(kAllPatterns)))
      << r.out;
  EXPECT_TRUE(r.out.ends_with("  Summary: 2 passed, 1 failed\n\nSELF TEST FAILED\n")) << r.out;
  EXPECT_EQ(filled.memories(), before);
}

// A board that corrupts every write cannot get its contents back; the report says so
// instead of claiming a restore.
TEST(MemoryTest, RestoreThatCannotSucceedIsReported) {
  FilledRack filled("3/maxsize=1");
  filled.rack().set(1, "corrupt", "always");
  const ProcessResult r = run_self_test({"/M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out,
                       "  Emulator #1, 8 KBytes: saving, 0x55, restoring: FAIL\n"
                       "    Memory ERROR at 0x00000000 with pattern 0x55: wrote 0x55, read 0x5D\n"
                       "    RESTORE FAILED: Checksum ERROR while writing the saved contents "
                       "back; the contents are NOT as before\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "restored and verified")) << r.out;
}

// An emulator that drops off the chain mid-test: the emulators after it are not tested,
// the ones before it are back as they were.
TEST(MemoryTest, LostBusStopsTheTest) {
  FilledRack filled("0/capacity=0x1000,3/maxsize=2,0/capacity=0x1000");
  filled.rack().set(2, "unplug", "40");
  const Memories before = filled.memories();
  const ProcessResult r = run_self_test({"/M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, std::string("  Emulator #1, 4 KBytes") + kAllPatterns)) << r.out;
  EXPECT_TRUE(contains(r.out, "  Emulator #2, 16 KBytes: saving, 0x55")) << r.out;
  EXPECT_TRUE(contains(r.out, ": FAIL\n    Bus ERROR with pattern ")) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "    Contents NOT restored: the bus is lost\n"
                       "  Emulator #3: not tested, the bus is lost\n"
                       "  Bus ERROR: the target reset could NOT be released\n"
                       "  Summary: 1 passed, 1 failed, 1 not tested\n"))
      << r.out;
  EXPECT_EQ(filled.memories()[0], before[0]);
  EXPECT_EQ(filled.memories()[2], before[2]);
}

// Without enough power an emulator is not written at all and counts as failed.
TEST(MemoryTest, EmulatorWithoutPowerIsNotTouched) {
  FilledRack filled("3/maxsize=1/power=2,2/maxsize=0");
  const Memories before = filled.memories();
  const ProcessResult r = run_self_test({"/M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out,
                       "  Emulator #1: FAIL, the emulator does not have enough power (not "
                       "tested)\n"
                       "  Emulator #2, 4 KBytes" +
                           std::string(kAllPatterns)))
      << r.out;
  EXPECT_EQ(filled.memories(), before);
}

class Interrupted : public testing::TestWithParam<int> {};

// Ctrl-C, a closed terminal window or a kill while a pattern runs: the emulator gets its
// contents back and the rest are not tested. A 4 MiB emulator keeps the patterns busy
// long enough for the signal to arrive during the first one.
TEST_P(Interrupted, StopsAfterRestoring) {
  FilledRack filled("3/maxsize=10,0/capacity=0x1000");
  const Memories before = filled.memories();
  const ScratchFolder work;
  ConsoleProcess program(DPTEST32_PATH, {"/M"}, work.path());
  ASSERT_TRUE(program.read_out_until("saving, 0x55")) << program.out_so_far();
  program.send_signal(GetParam());
  const ProcessResult r = program.finish();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out,
                       ", restoring: FAIL\n"
                       "    Interrupted during pattern "))
      << r.out;
  EXPECT_TRUE(contains(r.out,
                       "    Contents restored and verified\n"
                       "  Emulator #2: not tested, interrupted\n"
                       "  Target reset released\n"
                       "  Summary: 0 passed, 1 failed, 1 not tested\n"))
      << r.out;
  EXPECT_EQ(filled.memories(), before);
}

INSTANTIATE_TEST_SUITE_P(BySignal, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                           return std::string(info.param == SIGINT    ? "SIGINT"
                                              : info.param == SIGTERM ? "SIGTERM"
                                                                      : "SIGHUP");
                         });

}  // namespace
}  // namespace vantix::test
