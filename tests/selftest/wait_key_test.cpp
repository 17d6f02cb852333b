// /W: the report stays on screen until a key is pressed. The port is closed before the
// wait, so the desktop program can use it again while the window is still open, and at
// the end of input the program goes on.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "self_test_run.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

constexpr const char* kPrompt = "\nPress any key to close this window.\n";

struct EndOfInputCase {
  const char* name;
  const char* chain;  // null: no configuration at all
  std::vector<std::string> args;
  int status;
  const char* verdict;  // text just before the prompt
};

class EndOfInput : public testing::TestWithParam<EndOfInputCase> {};

// Standard input at its end (as from /dev/null): the prompt appears and the run ends.
TEST_P(EndOfInput, PromptsAndGoesOn) {
  const EndOfInputCase& c = GetParam();
  TempRack rack(c.chain ? c.chain : "0");
  if (!c.chain) std::filesystem::remove(rack.config_path());
  const ProcessResult r = run_self_test(c.args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_TRUE(r.out.ends_with(std::string(c.verdict) + kPrompt)) << r.out;
}

const EndOfInputCase kEndOfInputCases[] = {
    {"Passed", "0", {"/w", "/p00000378"}, 0, "\nSELF TEST PASSED\n"},
    {"MemoryTestPassed", "3/maxsize=0", {"/M", "/W"}, 0, "\nSELF TEST PASSED\n"},
    {"NoConfiguration", nullptr, {"/w", "/p00000378"}, 1, "\nSELF TEST FAILED\n"},
    {"BadOption", "0", {"/w", "/k"}, 1, "to see command line options.\n"},
    {"Help", "0", {"/w", "/?"}, 1, "separated by spaces\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, EndOfInput, testing::ValuesIn(kEndOfInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitForKey, WithoutWNoPrompt) {
  TempRack rack("0");
  const ProcessResult r = run_self_test({});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(contains(r.out, "Press any key")) << r.out;
}

// While the input stays open and empty the program waits, with the port already closed;
// one byte ends it.
TEST(WaitForKey, WaitsWithThePortClosed) {
  TempRack rack("0");
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const ScratchFolder work;
  ConsoleProcess program(DPTEST32_PATH, {"/w", "/p00000378"}, work.path(),
                         {Stdin::Kind::fd, "", fds[0]});
  close(fds[0]);
  ASSERT_TRUE(program.read_out_until(kPrompt)) << program.out_so_far();
  EXPECT_TRUE(program.out_stays_quiet(std::chrono::milliseconds(200))) << program.out_so_far();
  EXPECT_NO_THROW(rack.open());  // the rack is not locked by the waiting program
  ASSERT_EQ(write(fds[1], "k", 1), 1);
  const ProcessResult r = program.finish();
  close(fds[1]);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.ends_with(std::string("\nSELF TEST PASSED\n") + kPrompt)) << r.out;
}

}  // namespace
}  // namespace vantix::test
