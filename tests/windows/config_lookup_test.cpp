// Where the "PINBUS" configuration is looked for on Windows: %PINBUS_CONFIG%, else
// %APPDATA%\pinbus\pinbus.conf, else pinbus.conf beside the program; and which backends a
// configuration may name there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/pinbus_config.h"
#include "windows_fixture.h"

namespace vantix::test {
namespace {

using pinbus::driverx::load_pinbus_config;
using pinbus::driverx::pinbus_config_candidates;

// The last candidate in every lookup: pinbus.conf in the running test program's folder, as UTF-8.
std::string beside_this_program() {
  return utf8(portable::program_path().parent_path() / "pinbus.conf");
}

TEST(ConfigLookup, AppDataThenBesideTheProgram) {
  // With PINBUS_CONFIG unset, the first expected candidate is APPDATA with \pinbus\pinbus.conf
  // appended, letters beyond ASCII kept as they are, and the program's folder comes second.
  const ScopedEnv named("PINBUS_CONFIG", std::nullopt);
  const ScopedEnv appdata("APPDATA", "C:\\Users\\Jürgen Ø\\AppData\\Roaming");
  EXPECT_EQ(pinbus_config_candidates(),
            (std::vector<std::string>{"C:\\Users\\Jürgen Ø\\AppData\\Roaming\\pinbus\\pinbus.conf",
                                      beside_this_program()}));
}

TEST(ConfigLookup, WithoutAppDataOnlyBesideTheProgram) {
  const ScopedEnv named("PINBUS_CONFIG", std::nullopt);
  // Without APPDATA there is no first candidate at all, rather than a path built from an empty
  // folder.
  const ScopedEnv appdata("APPDATA", std::nullopt);
  EXPECT_EQ(pinbus_config_candidates(), std::vector<std::string>{beside_this_program()});
}

TEST(ConfigLookup, PinbusConfigNamesTheOneFile) {
  // A set PINBUS_CONFIG is the only candidate, even while APPDATA is also set.
  const ScopedEnv named("PINBUS_CONFIG", "D:\\Labor\\Prüfstand 2\\pinbus.conf");
  const ScopedEnv appdata("APPDATA", "C:\\Users\\me\\AppData\\Roaming");
  EXPECT_EQ(pinbus_config_candidates(),
            std::vector<std::string>{"D:\\Labor\\Prüfstand 2\\pinbus.conf"});
}

// The file is read from a folder whose name the code page could not hold.
TEST(ConfigLookup, ReadsTheFileInAppData) {
  // The folder name mixes scripts no single code page holds; the expected path shows the file is
  // found and named in UTF-8, and the values come back without the spaces around the equals sign
  // or the CRLF line ends.
  const NamedFolder roaming("Roaming Ærøskøbing 東京");
  std::filesystem::create_directories(roaming.path() / "pinbus");
  write_text(roaming.path() / "pinbus" / "pinbus.conf",
             "[PINBUS]\r\nbackend = sim\r\nrack = C:\\Racks\\Bänk 1\r\n");
  const ScopedEnv named("PINBUS_CONFIG", std::nullopt);
  const ScopedEnv appdata("APPDATA", utf8(roaming.path()));
  std::string why;
  const auto config = load_pinbus_config("PINBUS", why);
  ASSERT_TRUE(config) << why;
  EXPECT_EQ(config->path, utf8(roaming.path()) + "\\pinbus\\pinbus.conf");
  EXPECT_EQ(config->get("backend"), "sim");
  EXPECT_EQ(config->get("rack"), "C:\\Racks\\Bänk 1");
}

TEST(ConfigLookup, NoFileNamesEveryPlaceLookedAt) {
  // An empty APPDATA folder: the reason lists every place looked at, in candidate order, separated
  // by commas.
  const NamedFolder roaming("leer");
  const ScopedEnv named("PINBUS_CONFIG", std::nullopt);
  const ScopedEnv appdata("APPDATA", utf8(roaming.path()));
  std::string why;
  EXPECT_FALSE(load_pinbus_config("PINBUS", why));
  EXPECT_EQ(why, "no PINBUS configuration found; looked for " + utf8(roaming.path()) +
                     "\\pinbus\\pinbus.conf, " + beside_this_program() +
                     " (PINBUS_CONFIG can name a file)");
}

TEST(ConfigLookup, MissingNamedFileIsNamed) {
  // When the named file is missing, the reason names that file only and says PINBUS_CONFIG named
  // it.
  const NamedFolder folder("Konfiguration ä");
  const std::string missing = utf8(folder / "fehlt.conf");
  const ScopedEnv named("PINBUS_CONFIG", missing);
  std::string why;
  EXPECT_FALSE(load_pinbus_config("PINBUS", why));
  EXPECT_EQ(why, "configuration file " + missing + " named by PINBUS_CONFIG does not exist");
}

// Windows has its own set of backends; the Linux ones are unknown there, and nothing falls
// back to the simulator.
TEST(BackendRegistry, WindowsBackends) {
  // Each Linux backend name, an unrelated name and the empty name give no port and the same
  // message listing the known backends.
  for (const char* name : {"ppdev", "directio", "simulator", ""}) {
    const pinbus::driverx::PinbusConfig config{"C:\\cfg\\pinbus.conf", {{"backend", name}}};
    const auto opened = pinbus::driverx::open_backend(config, 0x378);
    EXPECT_EQ(opened.port, nullptr) << name;
    EXPECT_EQ(opened.error, std::string("unknown backend '") + name +
                                "' in C:\\cfg\\pinbus.conf (known backends: sim, inpout, null)");
  }
  // The name NULL, in capitals, still opens a port, unlike the unknown names above.
  const pinbus::driverx::PinbusConfig null{"C:\\cfg\\pinbus.conf", {{"backend", "NULL"}}};
  EXPECT_NE(pinbus::driverx::open_backend(null, 0x378).port, nullptr);
}

}  // namespace
}  // namespace vantix::test
