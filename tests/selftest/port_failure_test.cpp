// dptest32 when the port cannot be used: no configuration, a configuration it cannot
// follow, no port answering the loop-back test, and a port with no emulators. Each says
// what failed and why and ends with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "self_test_run.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

struct Knob {
  int emul;
  const char* key;
  const char* value;
};

struct PortCase {
  const char* name;
  const char* chain;
  std::vector<Knob> knobs;
  const char* config;  // written in place of the rack's configuration; null keeps it
  std::vector<std::string> args;
  const char* report;  // lines of the port section
  const char* reason;  // part of the reason line; null when there is none
};

// The text of the report's "Reason:" line; empty when there is none.
std::string reason_line(const std::string& report) {
  const std::size_t start = report.find("\n  Reason: ");
  if (start == std::string::npos) return {};
  return report.substr(start + 1, report.find('\n', start + 1) - start - 1);
}

class PortFailures : public testing::TestWithParam<PortCase> {};

TEST_P(PortFailures, ReportTheCauseAndFail) {
  const PortCase& c = GetParam();
  TempRack rack(c.chain);
  for (const Knob& k : c.knobs) rack.set(k.emul, k.key, k.value);
  if (c.config) std::ofstream(rack.config_path()) << c.config;
  const ProcessResult r = run_self_test(c.args);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, c.report)) << r.out;
  const std::string reason = reason_line(r.out);
  if (c.reason)
    EXPECT_TRUE(contains(reason, c.reason)) << r.out;
  else
    EXPECT_EQ(reason, "") << r.out;
  EXPECT_TRUE(r.out.ends_with("\nSELF TEST FAILED\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Emulator #")) << r.out;
}

const PortCase kPortCases[] = {
    {"UnknownBackend",
     "0",
     {},
     "[PINBUS]\nbackend=warp\n",
     {},
     "  PINBUS configuration ..... FAILED: the port cannot be opened\n",
     "unknown backend 'warp'"},
    {"RackMissing",
     "0",
     {},
     "[PINBUS]\nbackend=sim\nrack=/nonexistent/rack\n",
     {},
     "  PINBUS configuration ..... FAILED: the port cannot be opened\n",
     "no rack folder /nonexistent/rack"},
    {"NoPortKnob",
     "0",
     {{0, "noport", "1"}},
     nullptr,
     {},
     "  PINBUS configuration ..... OK\n"
     "  Loop-back test ........... FAILED: no printer port answers at 0x378\n",
     "the data register did not read back 0x55"},
    {"NothingAtThatAddress",
     "0",
     {},
     nullptr,
     {"/P3BC"},
     "Port 0x3BC, delay 2\n"
     "  PINBUS configuration ..... OK\n"
     "  Loop-back test ........... FAILED: no printer port answers at 0x3BC\n",
     "0x3BC"},
    {"NoEmulators",
     "",
     {},
     nullptr,
     {},
     "  Loop-back test ........... passed\n"
     "  Chain length ............. 0: NO emulators answer on this port\n",
     nullptr},
    {"ReturnLineStuckLow",
     "0,0",
     {{0, "stuck", "low"}},
     nullptr,
     {"/M"},
     "  Loop-back test ........... passed\n"
     "  Chain length ............. 0: NO emulators answer on this port\n",
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Runs, PortFailures, testing::ValuesIn(kPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reason names the file that was looked for, so a user can put it there.
TEST(NoConfiguration, NamesTheMissingFile) {
  TempRack rack("0");
  std::filesystem::remove(rack.config_path());  // PINBUS_CONFIG now names nothing
  const std::string missing = rack.config_path().string();
  const ProcessResult r = run_self_test({"/M"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out,
                       "  PINBUS configuration ..... FAILED: the port cannot be opened\n"
                       "  Reason: "))
      << r.out;
  EXPECT_TRUE(contains(r.out, missing)) << r.out;
  EXPECT_FALSE(contains(r.out, "Memory test")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nSELF TEST FAILED\n")) << r.out;
}

}  // namespace
}  // namespace vantix::test
