// The sim backend's refusals: a configuration without a rack, and one that still has the
// `via` key with which earlier versions put the rack behind a model of the Linux kernel (the
// models are the tests' own now). Its port itself is checked by the backend contract.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/device.h"
#include "support/temp_rack.h"

namespace pinbus::driverx {
namespace {

std::string via_refused(const std::string& path) {
  return "the sim backend no longer takes a 'via' key (in " + path +
         "): it always drives the rack itself, so remove that line";
}

struct Refusal {
  const char* name;
  const char* via;  // null: no key
  bool with_rack;
  std::string error;
};

class SimBackendRefuses : public ::testing::TestWithParam<Refusal> {};

// Refused before the rack is opened: the rack stays free for another program.
TEST_P(SimBackendRefuses, WithTheReasonAndTheRackLeftFree) {
  const Refusal& c = GetParam();
  vantix::test::TempRack rack("0");
  PinbusConfig config{"/cfg/pinbus.conf", {{"backend", "sim"}}};
  if (c.with_rack) config.keys["rack"] = rack.dir().string();
  if (c.via) config.keys["via"] = c.via;
  const BackendOpen opened = open_sim_backend(config, 0x378);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error, c.error);
  EXPECT_NO_THROW(rack.open());
}

// Whatever its value: even an empty one, which used to mean the rack itself, names a key
// the user should take out.
const Refusal kRefusals[] = {
    {"NoRackKey", nullptr, false,
     "the sim backend needs a 'rack' key naming the rack folder (in /cfg/pinbus.conf)"},
    {"ViaPpdev", "ppdev", true, via_refused("/cfg/pinbus.conf")},
    {"ViaDirectio", "directio", true, via_refused("/cfg/pinbus.conf")},
    {"ViaEmpty", "", true, via_refused("/cfg/pinbus.conf")},
    {"ViaWithoutRack", "ppdev", false, via_refused("/cfg/pinbus.conf")},
};

INSTANTIATE_TEST_SUITE_P(Configurations, SimBackendRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// From a configuration file, where key names match without regard to case: the library
// reports the refusal as its last error.
TEST(SimBackend, ViaInAConfigurationFileFailsTheMapping) {
  vantix::test::TempRack rack("0");  // PINBUS_CONFIG names its configuration
  std::ofstream(rack.config_path())
      << "[PINBUS]\nbackend = sim\nrack = " << rack.dir().string() << "\nVia = ppdev ; old\n";
  Device device;
  ASSERT_TRUE(device.connect("PINBUS")) << device.last_error();
  unsigned long index = 0;
  EXPECT_FALSE(device.map_ports(0x378, 3, index));
  EXPECT_EQ(device.last_error(), via_refused(rack.config_path().string()));
}

}  // namespace
}  // namespace pinbus::driverx
