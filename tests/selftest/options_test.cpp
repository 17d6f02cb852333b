// The command line: the parser in-process over a table, and the real program's answers to
// help requests and bad options.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "self_test_run.h"
#include "selftest/self_test_options.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

using dptest32::ParseOutcome;
using dptest32::Settings;
using Kind = ParseOutcome::Kind;

struct OptionCase {
  std::vector<std::string_view> args;
  Kind kind;
  Settings settings;
  const char* message = "";
};

Settings with(std::uint32_t port, unsigned char delay, bool memory, bool wait) {
  return {port, delay, memory, wait};
}

const OptionCase kOptionCases[] = {
    {{}, Kind::settings, with(0x378, 2, false, false)},
    {{"/w", "/p00000378"}, Kind::settings, with(0x378, 2, false, true)},
    {{"-P:278", "/m", "/W"}, Kind::settings, with(0x278, 2, true, true)},
    {{"/pBC", "/P3bc"}, Kind::settings, with(0x3BC, 2, false, false)},  // the last one counts
    {{"/D0"}, Kind::settings, with(0x378, 0, false, false)},
    {{"/d9"}, Kind::settings, with(0x378, 4, false, false)},               // slowest is 4
    {{"/Mem", "/wait"}, Kind::settings, with(0x378, 2, true, true)},       // flags ignore the rest
    {{"/P123456789"}, Kind::settings, with(0xFFFFFFFF, 2, false, false)},  // saturates
    {{"/?"}, Kind::help, with(0x378, 2, false, false)},
    {{"/w", "-h"}, Kind::help, with(0x378, 2, false, true)},
    {{"/X"}, Kind::error, with(0x378, 2, false, false), "\nERROR: UNKNOWN FLAG 'X' FOUND"},
    {{"/M", "/q", "/w"},
     Kind::error,
     with(0x378, 2, true, true),
     "\nERROR: UNKNOWN FLAG 'q' FOUND"},                            // /W counts wherever it stands
    {{"/p", "278"}, Kind::settings, with(0x278, 2, false, false)},  // the value on its own
    {{"-D", "0", "/w"}, Kind::settings, with(0x378, 0, false, true)},
    {{"/p", "/m"}, Kind::settings, with(0, 2, true, false)},  // an option is no value
    {{"/p3bc", "278"},
     Kind::error,
     with(0x3BC, 2, false, false),
     "\nERROR: '278' is not an option"},
    {{"/m", "378"}, Kind::error, with(0x378, 2, true, false), "\nERROR: '378' is not an option"},
    {{"378"}, Kind::error, with(0x378, 2, false, false), "\nERROR: '378' is not an option"},
    {{"/"}, Kind::error, with(0x378, 2, false, false), "\nERROR: '/' is not an option"},
    {{"--help"}, Kind::help_now, with(0x378, 2, false, false)},
    {{"/w", "--version", "/X"}, Kind::version, with(0x378, 2, false, true)},
    {{"/X", "--help"},
     Kind::error,
     with(0x378, 2, false, false),
     "\nERROR: UNKNOWN FLAG 'X' FOUND"},
    {{"--helpme"}, Kind::error, with(0x378, 2, false, false), "\nERROR: UNKNOWN FLAG '-' FOUND"},
};

class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, Parse) {
  const OptionCase& c = GetParam();
  const ParseOutcome outcome = dptest32::parse_options(c.args);
  EXPECT_EQ(outcome.kind, c.kind);
  EXPECT_EQ(outcome.settings, c.settings);
  EXPECT_EQ(outcome.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, Options, testing::ValuesIn(kOptionCases));

constexpr std::string_view kBanner =
    "\n=====================================================\n"
    "   Memopod SELF TEST V1.00,            (32 bit)\n"
    "=====================================================\n";

// A bad option ends the run before the port is touched.
TEST(OptionsRun, BadOptionPrintsTheErrorAndTheUsageLine) {
  TempRack rack("0");
  rack.set(0, "trace", "1");
  const ProcessResult r = run_self_test({"/M", "/Z"});
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\nERROR: UNKNOWN FLAG 'Z' FOUND\n"
                       "\nType  \"DPTest32 /?\" to see command line options.\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(rack.trace(), "");
}

TEST(OptionsRun, HelpListsEveryOption) {
  const ProcessResult r = run_self_test({"/?"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      r.out.starts_with(std::string(kBanner) + "\nUSAGE: DPTest32  [/Pxxx]  [/Dx]  [/M]  [/W]\n"))
      << r.out;
  for (const char* option : {"\n   /P ", "\n   /D ", "\n   /M ", "\n   /W ", "\n   /? "})
    EXPECT_TRUE(contains(r.out, option)) << option << " in\n" << r.out;
  EXPECT_FALSE(contains(r.out, "Port 0x")) << r.out;
}

// --help and --version answer at once with success, even with /W (nothing waits: the
// standard input is an open, empty pipe, so a wait for a key would hang the run).
TEST(OptionsRun, LinuxHabitsAnswerAtOnce) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const ProcessResult help = run_self_test({"/W", "--help"}, {Stdin::Kind::fd, "", fds[0]});
  const ProcessResult version = run_self_test({"--version"}, {Stdin::Kind::fd, "", fds[0]});
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, run_self_test({"/?"}).out);
  EXPECT_FALSE(contains(help.out, "Press any key")) << help.out;
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "dptest32 (Vantix " VANTIX_VERSION "), Memopod SELF TEST V1.00\n");
}

}  // namespace
}  // namespace vantix::test
