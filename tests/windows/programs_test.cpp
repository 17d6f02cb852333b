// The console programs on Windows, run as a user runs them from the unpacked ZIP: a download
// through the inpout backend with the port driver DLL beside the programs, the configuration
// beside the program, text with the console's line ends, and bad input (a missing port
// driver DLL, an unknown backend, a rack that another process has locked, paths with spaces
// and letters beyond ASCII): each a clear message, and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sim/rack/rack.h"
#include "windows_fixture.h"

namespace vantix::test {
namespace {

// The programs in a folder with spaces and letters beyond ASCII, a rack in another such
// folder, and a work folder (the loader's current folder) holding only the image.
class UnpackedPrograms : public ::testing::Test {
 protected:
  explicit UnpackedPrograms(bool port_driver = false) {
    install_programs(programs_.path(), port_driver);
    sim::Rack::create(rack_dir(), "0/capacity=0x8000,0/capacity=0x8000");
    write_bytes(work_ / "Bild ü.bin", image_);
  }
  std::filesystem::path rack_dir() const { return racks_ / "Gestell Nr 1"; }
  std::filesystem::path program(const char* name) const { return programs_ / name; }
  void configure(const std::string& text) { write_text(config_, text); }
  Bytes memory(int emul) const {
    return read_bytes(rack_dir() / ("emu" + std::to_string(emul) + ".mem"));
  }
  ProcessResult load(std::vector<std::string> args) const {
    return run_program(program("dpload32.exe"), args, work_.path());
  }
  // The image as the group of two 8-bit emulators keeps it: even bytes in the first.
  void expect_image_in_the_rack() const {
    const Bytes first = memory(1), second = memory(2);
    for (std::size_t i = 0; i < image_.size(); ++i)
      ASSERT_EQ((i % 2 ? second : first)[i / 2], image_[i]) << "image byte " << i;
  }
  // A small HEX file beside the image, sound enough for the record check, for runs with /H.
  std::string hex_image() {
    write_text(work_ / "Bild ü.hex", ":0400100001020304E2\r\n:00000001FF\r\n");
    inputs_.push_back("Bild ü.hex");
    return "Bild ü.hex";
  }
  void expect_nothing_written() const {
    EXPECT_EQ(memory(1), Bytes(0x8000, 0));
    EXPECT_EQ(memory(2), Bytes(0x8000, 0));
    EXPECT_EQ(files_in(work_.path()), inputs_);
  }

  NamedFolder programs_{"Programme Vantix Ünïcødé"};
  NamedFolder racks_{"Gestelle Ω"};
  NamedFolder work_{"Arbeit ä ö"};
  NamedFolder settings_{"Einstellungen"};
  const std::filesystem::path config_ = settings_ / "pinbus é.conf";
  const ScopedEnv config_env_{"PINBUS_CONFIG", utf8(config_)};
  const ScopedEnv rack_env_{"INPOUT_STANDIN_RACK", utf8(rack_dir())};
  const ScopedEnv closed_env_{"INPOUT_STANDIN_CLOSED", std::nullopt};
  const Bytes image_ = pattern(20000);
  std::vector<std::string> inputs_{"Bild ü.bin"};  // the files a test put in work_, sorted
};

class WithPortDriver : public UnpackedPrograms {
 protected:
  WithPortDriver() : UnpackedPrograms(true) {}
};

// The end-to-end proof of the inpout backend: inpoutx64.dll found beside the programs by
// its plain name, every port operation of the download and the verify through it.
TEST_F(WithPortDriver, DownloadAndVerifyThroughTheInpOutBackend) {
  configure("[PINBUS]\r\nbackend = inpout\r\n");
  const ProcessResult r = load({"Bild ü.bin", "/R32", "/E2"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\rBytes verified: 20000\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  expect_image_in_the_rack();
}

TEST_F(WithPortDriver, DriverNotOpenIsADriverProblem) {
  configure("[PINBUS]\r\nbackend = inpout\r\n");
  const ScopedEnv closed("INPOUT_STANDIN_CLOSED", "1");
  const ProcessResult r = load({hex_image(), "/R32", "/E2", "/H"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, failed_output(kDriverProblem));
  EXPECT_EQ(r.err,
            "dpload32: inpoutx64.dll is loaded but its port driver is not open: install InpOut32 "
            "(inpoutx64.dll for 64-bit programs such as this one; inpout32.dll for 32-bit and "
            "inpoutx64.dll for 64-bit) beside the program or in a folder on PATH, and run its "
            "InstallDriver.exe once as administrator (on 64-bit Windows the driver must be "
            "installed by an administrator)\n");
  expect_nothing_written();
}

// Without the port driver DLL: the defined text, the reason naming the DLL and what to
// install, status 1, no work file, the rack untouched (and no simulator in its place).
TEST_F(UnpackedPrograms, MissingPortDriverDll) {
  configure("[PINBUS]\r\nbackend = inpout\r\n");
  const ProcessResult r = load({hex_image(), "/R32", "/E2", "/H"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, failed_output(kDriverProblem));
  EXPECT_EQ(r.err.rfind("dpload32: cannot load the port driver DLL inpoutx64.dll (", 0), 0u)
      << r.err;
  EXPECT_NE(r.err.find("install InpOut32 (inpoutx64.dll for 64-bit programs"), std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  expect_nothing_written();
}

TEST_F(UnpackedPrograms, UnknownBackendInTheConfiguration) {
  configure("[PINBUS]\r\nbackend = ppdev\r\nrack = " + utf8(rack_dir()) + "\r\n");
  const ProcessResult r = load({"Bild ü.bin", "/R32", "/E2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, failed_output(kDriverProblem));
  EXPECT_EQ(r.err, "dpload32: unknown backend 'ppdev' in " + utf8(config_) +
                       " (known backends: sim, inpout, null)\n");
  expect_nothing_written();
}

// The rack is held by another process (this test, which has it open); the loader names the
// folder and the holder, and writes nothing.
TEST_F(UnpackedPrograms, RackLockedByAnotherProcess) {
  configure("[PINBUS]\r\nbackend = sim\r\nrack = " + utf8(rack_dir()) + "\r\n");
  std::optional<sim::Rack> held(sim::Rack::open(rack_dir()));
  // The holder's pid stands in rack.lock while it has the rack.
  const Bytes pid = read_bytes(rack_dir() / "rack.lock");
  ASSERT_FALSE(pid.empty()) << "the rack is not held";
  const std::string holder_pid(pid.begin(), pid.end() - 1);  // without its line end

  const ProcessResult r = load({"Bild ü.bin", "/R32", "/E2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, failed_output(kDriverProblem));
  EXPECT_EQ(r.err,
            "dpload32: rack " + utf8(rack_dir()) + " is in use by process " + holder_pid + "\n");
  held.reset();  // the holder changed nothing and lets go
  expect_nothing_written();
}

// Missing files with spaces and letters beyond ASCII are named as typed (UTF-8).
TEST_F(UnpackedPrograms, MissingInputFileIsNamedAsTyped) {
  configure("[PINBUS]\r\nbackend = sim\r\nrack = " + utf8(rack_dir()) + "\r\n");
  const ProcessResult r = load({"Gibt es nicht ß 東京.bin", "/R32"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, failed_output("\nERROR:  CAN NOT OPEN INPUT FILE Gibt es nicht ß 東京.bin\n"));
  expect_nothing_written();
}

TEST_F(UnpackedPrograms, MissingRackFolderIsNamedAsWritten) {
  const std::string missing = utf8(racks_ / "Kein Gestell ø");
  configure("[PINBUS]\r\nbackend = sim\r\nrack = " + missing + "\r\n");
  const ProcessResult r = load({"Bild ü.bin", "/R32"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, failed_output(kDriverProblem));
  EXPECT_EQ(r.err, "dpload32: no rack folder " + missing + "\n");
  expect_nothing_written();
}

// Every path with spaces and letters beyond ASCII: the programs, the configuration, the
// rack, the image and the work folder. The text ends its lines as the console expects.
TEST_F(UnpackedPrograms, DownloadWithUnusualPathsAndConsoleLineEnds) {
  configure("[PINBUS]\r\nbackend = sim\r\nrack = " + utf8(rack_dir()) + "\r\n");
  const ProcessResult r = load({utf8(work_ / "Bild ü.bin"), "/R32", "/E2", "/C"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expect_image_in_the_rack();
  EXPECT_EQ(r.out.rfind(std::string(kBanner), 0), 0u) << r.out;
  EXPECT_NE(r.raw_out.find("\r\nDOWNLOADING to EMULATORs 1 through 2 at offset 0x0 on port "
                           "0x378.\r\n\rBytes loaded:   8192"),
            std::string::npos)
      << r.raw_out;
  for (std::size_t at = r.raw_out.find('\n'); at != std::string::npos;
       at = r.raw_out.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && r.raw_out[at - 1] == '\r') << "a bare LF at byte " << at;

  // pinbus-sim dump writes the bytes unchanged (no CR before 0x0A).
  const ProcessResult dumped =
      run_program(program("pinbus-sim.exe"), {"dump", utf8(rack_dir()), "1", "-", "--length", "64"},
                  work_.path());
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  Bytes expected;
  for (std::size_t i = 0; i < 128; i += 2) expected.push_back(image_[i]);
  EXPECT_EQ(Bytes(dumped.raw_out.begin(), dumped.raw_out.end()), expected);
}

// The configuration beside the program, when neither PINBUS_CONFIG nor %APPDATA% has one.
TEST_F(UnpackedPrograms, ConfigurationBesideTheProgram) {
  write_text(programs_ / "pinbus.conf",
             "[PINBUS]\r\nbackend = sim\r\nrack = " + utf8(rack_dir()) + "\r\n");
  const ScopedEnv named("PINBUS_CONFIG", std::nullopt);
  const ScopedEnv appdata("APPDATA", utf8(settings_.path()));
  const ProcessResult r = load({"Bild ü.bin", "/R32", "/E2"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  expect_image_in_the_rack();
}

// The help page waits for no key when standard input is not the console (here NUL);
// --help and --version answer at once with status 0, as on Linux.
TEST_F(UnpackedPrograms, HelpAndVersion) {
  const ProcessResult help = load({"?"});
  EXPECT_EQ(help.status, 1);
  EXPECT_NE(help.out.find("\n\n<MORE>\n   --------------- Timing parameters"), std::string::npos)
      << help.out;
  const ProcessResult version = load({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.raw_out, "dpload32 (Vantix " VANTIX_VERSION "), Memopod LOADER V1.01\r\n");
  const ProcessResult long_help = load({"--help"});
  EXPECT_EQ(long_help.status, 0);
  EXPECT_EQ(long_help.out.find("<MORE>"), std::string::npos) << long_help.out;
  EXPECT_NE(long_help.out.find("MUST be seperated by spaces\n"), std::string::npos);
  const ProcessResult self_test = run_program(program("dptest32.exe"), {"--version"}, work_.path());
  EXPECT_EQ(self_test.status, 0);
  EXPECT_EQ(self_test.out, "dptest32 (Vantix " VANTIX_VERSION "), Memopod SELF TEST V1.00\n");
  const ProcessResult self_test_help =
      run_program(program("dptest32.exe"), {"--help"}, work_.path());
  EXPECT_EQ(self_test_help.status, 0);
  EXPECT_NE(self_test_help.out.find("\nUSAGE: DPTest32  [/Pxxx]  [/Dx]  [/M]  [/W]\n"),
            std::string::npos)
      << self_test_help.out;
}

// The self-test with its memory test: every emulator passes and keeps its contents.
TEST_F(UnpackedPrograms, SelfTestWithMemoryTest) {
  configure("[PINBUS]\r\nbackend = sim\r\nrack = " + utf8(rack_dir()) + "\r\n");
  ASSERT_EQ(load({"Bild ü.bin", "/R32", "/E2"}).status, 0);
  const ProcessResult r = run_program(program("dptest32.exe"), {"/M"}, work_.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Summary: 2 passed, 0 failed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nSELF TEST PASSED\n"), std::string::npos) << r.out;
  expect_image_in_the_rack();
}

}  // namespace
}  // namespace vantix::test
