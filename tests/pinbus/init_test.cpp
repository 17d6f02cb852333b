// Opening the port: configuration problems, the loop-back test and counting the chain.
#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "bus_session.h"
#include "pbus32.h"
#include "portable/system_utf8.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

namespace fs = std::filesystem;

// Joins n copies of type with commas: chain_of(3) gives "0,0,0", and n = 0 gives an empty chain.
std::string chain_of(int n, std::string_view type = "0") {
  std::string chain;
  for (int i = 0; i < n; ++i) chain += (i ? "," : "") + std::string(type);
  return chain;
}

#ifdef _WIN32
// Points the per-user configuration folder (%APPDATA%) at an empty temporary folder for the
// test's life; the program's own folder must hold no pinbus.conf.
class NoConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    beside_program_ = portable::program_path().parent_path() / "pinbus.conf";
    if (fs::exists(beside_program_)) GTEST_SKIP() << beside_program_ << " exists";
    // The folder name carries the process id, so separate test processes get separate folders.
    home_ = fs::temp_directory_path() / ("pinbus-noconf-" + std::to_string(::_getpid()));
    fs::create_directories(home_);
    saved_appdata_ = portable::env("APPDATA");
    // With PINBUS_CONFIG gone and APPDATA replaced, the folders left are the ones the error
    // message is expected to name.
    portable::unset_env("PINBUS_CONFIG");
    portable::set_env("APPDATA", portable::path_utf8(home_));
  }
  void TearDown() override {
    // APPDATA is set back only when it had a value before the test.
    if (saved_appdata_) portable::set_env("APPDATA", *saved_appdata_);
    fs::remove_all(home_);
  }
  fs::path home_;
  fs::path beside_program_;
  std::optional<std::string> saved_appdata_;
};

TEST_F(NoConfiguration, InitReportsDriverProblemAndWhereItLooked) {
  BusSession bus;
  EXPECT_EQ(bus.result(), -2);
  const std::string why = pb_last_error();
  // The message must name both places searched: the per-user file under the temporary folder and
  // the file beside the program.
  EXPECT_NE(why.find(portable::path_utf8(home_) + "\\pinbus\\pinbus.conf"), std::string::npos)
      << why;
  EXPECT_NE(why.find(portable::path_utf8(beside_program_)), std::string::npos) << why;
  // A failed init must leave no chain behind, so the count is 0.
  EXPECT_EQ(pb_get_count(), 0) << "nothing may be open after -2";
}
#else
// Points every configuration location at an empty temporary folder for the test's life.
class NoConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (fs::exists("/etc/pinbus.conf")) GTEST_SKIP() << "/etc/pinbus.conf exists on this machine";
    home_ = fs::temp_directory_path() / ("pinbus-noconf-" + std::to_string(::getpid()));
    fs::create_directories(home_);
    ::unsetenv("PINBUS_CONFIG");
    ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(home_);
  }
  fs::path home_;
};

TEST_F(NoConfiguration, InitReportsDriverProblemAndWhereItLooked) {
  BusSession bus;
  EXPECT_EQ(bus.result(), -2);
  const std::string why = pb_last_error();
  EXPECT_NE(why.find((home_ / "pinbus" / "pinbus.conf").string()), std::string::npos) << why;
  EXPECT_NE(why.find("/etc/pinbus.conf"), std::string::npos) << why;
  EXPECT_EQ(pb_get_count(), 0) << "nothing may be open after -2";
}
#endif

TEST(InitTest, UnknownBackendIsADriverProblem) {
  TempRack rack("0");
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the session opens.
  std::ofstream(rack.config_path())
      << "[PINBUS]\nbackend=parallel-magic\nrack=" << rack.dir().string() << "\n";
  BusSession bus;
  EXPECT_EQ(bus.result(), -2);
  EXPECT_NE(std::string(pb_last_error()).find("parallel-magic"), std::string::npos)
      << pb_last_error();
}

TEST(InitTest, LoopBackFailsWhereNoPortAnswers) {
  TempRack rack("0");
  {
    // The first session uses a port other than the default 0x378 and must end, through its
    // destructor, before the second init. The error must name that port.
    BusSession bus(0x278);
    EXPECT_EQ(bus.result(), -1);
    EXPECT_NE(std::string(pb_last_error()).find("0x278"), std::string::npos) << pb_last_error();
  }
  // With the rack's port turned off, even the default port fails the loop-back test.
  rack.set(0, "noport", "1");
  BusSession bus(0x378);
  EXPECT_EQ(bus.result(), -1);
}

struct ChainCase {
  std::string name;
  std::string chain;
  std::string stuck;  // rack-wide return line fault, or empty
  int expected;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << c.name;
}

class ChainCountTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainCountTest, InitCountsTheChain) {
  const ChainCase& c = GetParam();
  TempRack rack(c.chain);
  // The fault applies to the whole rack and is set through entry 0.
  if (!c.stuck.empty()) rack.set(0, "stuck", c.stuck);
  BusSession bus;
  EXPECT_EQ(bus.result(), c.expected);
  EXPECT_EQ(pb_get_count(), c.expected);
  // A count of 0 from an empty chain, 32 emulators or a stuck line is still no error, so the error
  // text stays empty.
  EXPECT_STREQ(pb_last_error(), "");
}

// Thirty-one emulators are counted, while thirty-two report 0, like an empty chain. Return lines
// stuck either low or high also give 0.
INSTANTIATE_TEST_SUITE_P(Chains, ChainCountTest,
                         ::testing::Values(ChainCase{"Nothing", "", "", 0},
                                           ChainCase{"One", "0", "", 1},
                                           ChainCase{"Mixed", "0,1,2,3/mod=1,4", "", 5},
                                           ChainCase{"Longest", chain_of(31), "", 31},
                                           ChainCase{"ThirtyTwoCountsAsNone", chain_of(32), "", 0},
                                           ChainCase{"StuckLow", "0,0", "low", 0},
                                           ChainCase{"StuckHigh", "0,0", "high", 0}),
                         [](const auto& info) { return info.param.name; });

// Emulators are numbered from 1 in chain order.
TEST(InitTest, EveryEmulatorIsIdentifiedAtInit) {
  TempRack rack("0,1,3/mod=1");
  BusSession bus;
  ASSERT_EQ(bus.result(), 3);
  EXPECT_EQ(pb_get_info(1)->hw_id, 0);
  EXPECT_EQ(pb_get_info(2)->hw_id, 1);
  EXPECT_EQ(pb_get_info(3)->hw_id, 3);
  EXPECT_EQ(pb_get_info(3)->mod_id, 1);
}

TEST(InitTest, SecondInitReleasesTheFirstPort) {
  TempRack rack("0");
  // A second init without shutdown opens the port again and still returns 1.
  EXPECT_EQ(pb_init(0x378, 0), 1);
  EXPECT_EQ(pb_init(0x378, 0), 1) << pb_last_error();
  pb_shutdown();
  // After shutdown the rack must open without throwing, which shows the port was released.
  EXPECT_NO_THROW(rack.open());
}

}  // namespace
}  // namespace vantix::test
