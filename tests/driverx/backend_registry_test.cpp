/*
 * Tests how a backend is chosen from configuration: open_backend dispatches on the backend key
 * whatever its case and reports an unknown name with the known names and the configuration path.
 * Device carries such failures through connect and map_ports into last_error().
 */
#include <string>

#include <gtest/gtest.h>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/device.h"
#include "temp_tree.h"

namespace pinbus::driverx {
namespace {

using testing::ScopedEnv;
using testing::TempTree;

// The path only appears in the messages the tests compare.
PinbusConfig config_with(std::string backend) {
  return PinbusConfig{"/cfg/pinbus.conf", {{"backend", std::move(backend)}}};
}

TEST(BackendRegistry, UnknownNameListsTheKnownBackends) {
  // "null " with a trailing space is refused, so case is ignored but spaces are not trimmed.
  for (const char* name : {"serial", "simulator", "null "}) {
    const BackendOpen opened = open_backend(config_with(name), 0x378);
    EXPECT_EQ(opened.port, nullptr) << name;
    EXPECT_EQ(opened.error, std::string("unknown backend '") + name +
                                "' in /cfg/pinbus.conf (known backends: sim, ppdev, directio, "
                                "null)");
  }
}

TEST(BackendRegistry, NamesMatchWithoutRegardToCase) {
  for (const char* name : {"null", "NULL", "Null"}) {
    const BackendOpen opened = open_backend(config_with(name), 0x378);
    EXPECT_NE(opened.port, nullptr) << name;
    EXPECT_EQ(opened.error, "") << name;
  }
  // A real backend's own failure comes through unchanged, so dispatch reached it.
  PinbusConfig ppdev = config_with("PPDEV");
  // A missing device node makes ppdev fail with its own message, which shows dispatch reached
  // ppdev.
  ppdev.keys["device"] = "/nonexistent";
  EXPECT_EQ(open_backend(ppdev, 0x378).error,
            "device node /nonexistent (the 'device' of /cfg/pinbus.conf) missing: load the "
            "parport_pc and ppdev modules (sudo modprobe parport_pc ppdev)");
}

// The device the library drives: connect reads the configuration, map opens the backend,
// and each failure leaves its reason in last_error().
class DeviceTest : public ::testing::Test {
 protected:
  void use_config(const std::string& text) {
    env_.emplace("PINBUS_CONFIG", tree_.write("p.conf", text));
  }

  TempTree tree_;
  std::optional<ScopedEnv> env_;
  Device device_;
  // Starts at 99 so the test can see map_ports overwrite it with 0.
  unsigned long index_ = 99;
};

TEST_F(DeviceTest, NullBackendMapsAndAnswers) {
  use_config("[PINBUS]\nbackend = null\n");
  ASSERT_TRUE(device_.connect("PINBUS")) << device_.last_error();
  ASSERT_TRUE(device_.map_ports(0x378, 3, index_)) << device_.last_error();
  EXPECT_EQ(index_, 0u);
  device_.outp(kDataReg, 0x55);
  EXPECT_EQ(device_.inp(kDataReg), 0x55);
  device_.unmap_ports(index_);
}

TEST_F(DeviceTest, UnknownBackendFailsTheMapping) {
  use_config("[PINBUS]\nbackend = parallel\n");
  ASSERT_TRUE(device_.connect("PINBUS")) << device_.last_error();
  EXPECT_FALSE(device_.map_ports(0x378, 3, index_));
  EXPECT_EQ(device_.last_error(), "unknown backend 'parallel' in " +
                                      (tree_.root() / "p.conf").string() +
                                      " (known backends: sim, ppdev, directio, null)");
}

TEST_F(DeviceTest, MissingConfigurationFailsTheConnection) {
  const std::string absent = (tree_.root() / "absent.conf").string();
  env_.emplace("PINBUS_CONFIG", absent);
  EXPECT_FALSE(device_.connect("PINBUS"));
  EXPECT_EQ(device_.last_error(),
            "configuration file " + absent + " named by PINBUS_CONFIG does not exist");
}

}  // namespace
}  // namespace pinbus::driverx
