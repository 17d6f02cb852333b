// dptest32's memory test stopped by the console's Ctrl+C (SetConsoleCtrlHandler): the
// emulator under test gets its contents back and the rest are not tested, as with Ctrl-C
// and the signals on Linux. Ctrl+C reaches the programs of one console, so a child of this
// test program makes a console of its own, starts dptest32 on it and presses Ctrl+C there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/child_case.h"
#include "support/temp_rack.h"
#include "windows_fixture.h"

namespace vantix::test {
namespace {

constexpr const char* kConsoleOwner = "SelfTestInterrupt.ConsoleOwner";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The child: its own console, dptest32 /M on it, Ctrl+C while the first pattern runs.
TEST(SelfTestInterrupt, ConsoleOwner) {
  if (!is_child_case(kConsoleOwner)) GTEST_SKIP() << "the child of CtrlCRestoresAndStops";
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  const ScratchFolder work;
  ConsoleProcess program(built(DPTEST32_PATH), {"/M"}, work.path());
  // This program ignores the Ctrl+C it sends; only now, as a program started later would
  // inherit that.
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  ASSERT_TRUE(program.read_out_until("saving, 0x55")) << program.out_so_far();
  ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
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
}

// A 4 MiB emulator keeps the patterns busy long enough for Ctrl+C to arrive during the
// first one; every memory holds seeded random bytes, so "unchanged" means something.
TEST(SelfTestInterrupt, CtrlCRestoresAndStops) {
  TempRack rack("3/maxsize=10,0/capacity=0x1000");
  {
    sim::Rack open = rack.open();
    std::mt19937 random(20261213);
    for (int e = 1; e <= open.emulator_count(); ++e)
      for (std::uint8_t& b : open.memory(e)) b = static_cast<std::uint8_t>(random());
  }
  const std::vector<std::uint8_t> first = rack.memory(1), second = rack.memory(2);
  const ProcessResult child = run_child_case(kConsoleOwner, rack.dir());
  EXPECT_EQ(child.status, 0) << child.out << child.err;
  EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out;
  EXPECT_EQ(rack.memory(1), first);
  EXPECT_EQ(rack.memory(2), second);
}

}  // namespace
}  // namespace vantix::test
