// The inpout backend in the library's own process: the port reached through the port
// driver DLL (here the stand-in, with a simulated rack behind it), and each way that DLL
// can be unusable: missing, not the port driver, its driver not open; never a silent
// fall-back to the simulator.
#include <gtest/gtest.h>

#include <string>

#include "pbus32.h"
#include "support/temp_rack.h"
#include "windows_fixture.h"

namespace vantix::test {
namespace {

// A rack, and a configuration that reaches it through the inpout backend and the stand-in
// DLL named by its path.
class InpOutRack : public ::testing::Test {
 protected:
  void use(const std::string& dll_line) {
    write_text(rack_.config_path(), "[PINBUS]\r\nbackend = inpout\r\n" + dll_line);
  }
  std::string standin() const { return utf8(built(INPOUT_STANDIN_PATH)); }

  TempRack rack_{"0/capacity=0x4000,3/mod=1"};
  ScopedEnv rack_env_{"INPOUT_STANDIN_RACK", utf8(rack_.dir())};
  ScopedEnv closed_env_{"INPOUT_STANDIN_CLOSED", std::nullopt};
};

TEST_F(InpOutRack, DownloadAndVerifyThroughThePortDriver) {
  use("dll = " + standin() + "\r\n");
  ASSERT_EQ(pb_init(0x378, 2), 2) << pb_last_error();
  EXPECT_STREQ(pb_last_error(), "");
  EXPECT_EQ(pb_get_info(2)->hw_id, 3);
  Bytes image = pattern(5000);
  EXPECT_EQ(dp_write_block(1, 1, 0x100, 0, image.data(), 5000, 0, 1, 0), 0);
  EXPECT_EQ(dp_verify_block(1, 1, 0x100, 0, image.data(), 5000, 0, 0), 5000);
  pb_shutdown();  // unloads the DLL, which closes the rack
  const Bytes memory = rack_.memory(1);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin() + 0x100));
  EXPECT_NE(rack_.open().counters().driver_calls, 0u) << "the rack saw the port operations";
}

TEST_F(InpOutRack, NoPortAtAnotherAddress) {
  use("dll = " + standin() + "\r\n");
  EXPECT_EQ(pb_init(0x278, 0), -1);
  pb_shutdown();
}

// No DLL beside the test program or on PATH under the default name, or none at a path.
TEST_F(InpOutRack, MissingDllNamesItAndWhatToInstall) {
  use("");
  EXPECT_EQ(pb_init(0x378, 0), -2);
  std::string why = pb_last_error();
  EXPECT_EQ(why.rfind("cannot load the port driver DLL inpoutx64.dll (", 0), 0u) << why;
  EXPECT_NE(why.find("install InpOut32 (inpoutx64.dll for 64-bit programs"), std::string::npos)
      << why;
  EXPECT_NE(why.find("InstallDriver.exe"), std::string::npos) << why;
  EXPECT_EQ(pb_get_count(), 0) << "nothing may be open after -2";

  const std::string missing = "C:\\Programme\\Port Treiber ä\\inpoutx64.dll";
  use("dll = " + missing + "\r\n");
  EXPECT_EQ(pb_init(0x378, 0), -2);
  why = pb_last_error();
  EXPECT_EQ(why.rfind("cannot load the port driver DLL " + missing + " (the 'dll' of " +
                          utf8(rack_.config_path()) + ") (",
                      0),
            0u)
      << why;
}

TEST_F(InpOutRack, DriverNotOpen) {
  use("dll = " + standin() + "\r\n");
  const ScopedEnv closed("INPOUT_STANDIN_CLOSED", "1");
  EXPECT_EQ(pb_init(0x378, 0), -2);
  const std::string why = pb_last_error();
  EXPECT_NE(why.find("is loaded but its port driver is not open"), std::string::npos) << why;
  EXPECT_NE(why.find("InstallDriver.exe once as administrator"), std::string::npos) << why;
}

TEST_F(InpOutRack, ADllThatIsNotThePortDriver) {
  use("dll = kernel32.dll\r\n");
  EXPECT_EQ(pb_init(0x378, 0), -2);
  const std::string why = pb_last_error();
  EXPECT_NE(why.find("kernel32.dll (the 'dll' of"), std::string::npos) << why;
  EXPECT_NE(why.find("is not the InpOut32 port driver DLL"), std::string::npos) << why;
}

TEST_F(InpOutRack, PortRangeOutsideTheIoSpace) {
  use("dll = " + standin() + "\r\n");
  EXPECT_EQ(pb_init(0xFFFE, 0), -2);
  EXPECT_STREQ(pb_last_error(),
               "port range 0xfffe-0x10000 lies outside the x86 I/O space (0x0-0xffff)");
}

}  // namespace
}  // namespace vantix::test
