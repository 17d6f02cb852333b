// Every error of a run: the whole output (banner, message, usage line), status 1, and a
// PINBUS problem explained on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader_fixture.h"
#include "loader_process.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

constexpr const char* kDownloadingOne =
    "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n";

struct Knob {
  int emul;  // 0: the rack
  const char* key;
  const char* value;
};

struct ErrorCase {
  const char* name;
  const char* chain;
  std::vector<Knob> knobs;
  std::vector<std::string> args;  // run in a folder holding image.bin
  std::size_t file_size;
  std::string output;            // between the banner and the usage line
  std::string file_text = {};    // image.bin's text instead of file_size bytes, when given
  const char* reason = nullptr;  // part of the library's reason on standard error, if any
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class LoaderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LoaderErrors, WholeOutputAndStatusOne) {
  const ErrorCase& c = GetParam();
  TempRack rack(c.chain);
  for (const Knob& k : c.knobs) rack.set(k.emul, k.key, k.value);
  ScratchFolder work;
  if (c.file_text.empty())
    write_file(work / "image.bin", pattern(c.file_size, 5));
  else
    write_file(work / "image.bin", std::string_view(c.file_text));

  const LoaderResult r = run_loader(c.args, work.path());
  EXPECT_EQ(r.out, failed_output(c.output));
  EXPECT_EQ(r.status, 1);
  if (!c.reason) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.err.rfind("dpload32: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

const std::string kImage = "image.bin";
const std::string kLost1 = "Emulator #1 no longer answers: the download may not have reached it.\n";
// Four data bytes at 0x10, then the end: a HEX file the record check passes.
const std::string kSoundHex = ":0400100001020304E2\n:00000001FF\n";

const ErrorCase kErrorCases[] = {
    {"NoArguments", "0", {}, {}, 16, ""},
    {"MissingInputFile",
     "0",
     {},
     {"missing.bin", "/R32"},
     16,
     "\nERROR:  CAN NOT OPEN INPUT FILE missing.bin\n"},
    {"FolderAsInputFile", "0", {}, {".", "/R32"}, 16, "\nERROR:  CAN NOT OPEN INPUT FILE .\n"},
    {"UnknownFlag", "0", {}, {kImage, "/R32", "/k"}, 16, "\nERROR: UNKNOWN FLAG 'k' FOUND"},
    {"UnknownFlagDash", "0", {}, {kImage, "-Z5"}, 16, "\nERROR: UNKNOWN FLAG 'Z' FOUND"},
    {"UnknownTimingLetter",
     "0",
     {},
     {kImage, "/R32", "/TX"},
     16,
     "\nERROR: UNKNOWN FLAG 'TX' FOUND"},
    {"NotAnOption", "0", {}, {kImage, "R32"}, 16, ""},
    {"AleSourceRange", "0", {}, {kImage, "/TA4"}, 16, "\nALE SOURCE parameter out of range (0-3)"},
    {"AleDelayRange", "0", {}, {kImage, "/TD5"}, 16, "\nALE DELAY parameter out of range (0-4)"},
    {"FilterRange", "0", {}, {kImage, "/TF5"}, 16, "\nFILTER parameter out of range (0-4)"},
    {"ArbitrationAbove3",
     "0",
     {},
     {kImage, "/R32", "/A4"},
     16,
     "\nERROR: Arbitration mode 4 out of range (0-3)\n"},
    {"NegativeEmulatorCount",
     "0,0,0",
     {},
     {kImage, "/R32", "/F3", "/E-2"},
     16,
     "\nERROR: Number of emulators -2 out of range (1-127)\n"},
    {"NoEmulators", "", {}, {kImage, "/R32"}, 16, "\nERROR: NO emulators FOUND at 378.\n"},
    {"NoEmulatorsAtOtherPort",
     "",
     {{0, "port", "0x3bc"}},
     {kImage, "/R32", "/P3BC"},
     16,
     "\nERROR: NO emulators FOUND at 3BC.\n"},
    {"MissingRomSize",
     "0",
     {},
     {kImage},
     16,
     "\nERROR: You must supply the ROM (device) size (/R).\n   eg: /R32 for a 32KByte device, "
     "/R1024 for 1MByte.\n"},
    {"TooFewEmulators",
     "0,0",
     {},
     {kImage, "/R32", "/E3"},
     16,
     "\nERROR: 3 emulators required for transfer, only 2 available\n"},
    {"GroupEndsPastTheChain",
     "0,0",
     {},
     {kImage, "/R32", "/F2", "/E2"},
     16,
     "\nERROR: 3 emulators required for transfer, only 2 available\n"},
    {"NotAMemoryEmulator",
     "0,4",
     {},
     {kImage, "/R32", "/E2"},
     16,
     "\nERROR: Device 2 is not a MEMORY EMULATOR.\n"},
    // Every type above 3 identifies as no memory emulator, so the unsupported-type check
    // after it is never reached by a real identity.
    {"UnsupportedType",
     "5",
     {},
     {kImage, "/R32"},
     16,
     "\nERROR: Device 1 is not a MEMORY EMULATOR.\n"},
    {"NotEnoughPowerType3",
     "0,3/power=2",
     {},
     {kImage, "/R32", "/E2"},
     16,
     "\nERROR: Emulator #2 does not have enough power.\n"},
    {"NotEnoughPowerType2",
     "2/power=2",
     {},
     {kImage, "/R32"},
     16,
     "\nERROR: Emulator #1 does not have enough power.\n"},
    {"DeviceLargerThanEmulator",
     "3/maxsize=3",
     {},
     {kImage, "/R64"},
     16,
     "\nERROR: Emulator #1 can not emulate a 64 Kbyte device.\n"},
    {"SizeFailsToConfigure",
     "3",
     {{1, "noack", "1"}},
     {kImage, "/R32"},
     16,
     "\nERROR: Emulator #1 FAILED to configure its device size.\n - Verify the target cable is "
     "NOT PLUGGED IN BACKWARDS.\n - Power it off and back on and then try again.\n"},
    // Sizes travel as a power of two: 48 KiB configures as 32 KiB.
    {"SizeNotAPowerOfTwo",
     "3",
     {},
     {kImage, "/R48"},
     16,
     "\nERROR: Emulator #1 FAILED to configure its device size.\n - Verify the target cable is "
     "NOT PLUGGED IN BACKWARDS.\n - Power it off and back on and then try again.\n"},
    {"NoArbitration",
     "2",
     {},
     {kImage, "/R32", "/A1"},
     16,
     "\nERROR: Emulator #1 does not support arbitration.\n"},
    {"ImageLargerThanTheGroup",
     "0,0",
     {},
     {kImage, "/R16", "/E2", "/B1"},
     32768,
     "\nERROR: Download image exceeds total emulated ROM size.\n"},
    {"HexImageLargerThanTheGroup",
     "0",
     {},
     {kImage, "/R32", "/H", "/I16", "/B4001"},
     0,
     "\nERROR: Converted HEX image size would exceed total emulated ROM size.\n",
     kSoundHex},
    {"HexBeginPastTheGroup",
     "0",
     {},
     {kImage, "/R32", "/H", "/B10000"},
     0,
     "\nWARNING: No image size specified for HEX conversion. ASSUMING -32 KBytes\n"
     "\nERROR: Converted HEX image size would exceed total emulated ROM size.\n",
     kSoundHex},
    {"ArbitrationTimeout",
     "0",
     {{1, "noready", "1"}},
     {kImage, "/R32", "/A1"},
     4096,
     std::string(kDownloadingOne) + "\nArbitration TIMEOUT\n",
     {},
     "emulator 1 did not grant the bus"},
    {"ChecksumErrorTwice",
     "0",
     {{1, "corrupt", "2"}},
     {kImage, "/R32", "/C"},
     4096,
     std::string(kDownloadingOne) +
         "\nChecksum ERROR, re-sending\n\nTwo consecutive Checksum ERRORs, aborting!\n",
     {},
     "emulator 1: its checksum answer did not match"},
    // Identity, then one block (address and data); the next block's address is refused.
    {"BusError",
     "0",
     {{1, "unplug", "3"}},
     {kImage, "/R32"},
     10000,
     std::string(kDownloadingOne) + "\rBytes loaded:   8192\nBus ERROR\n",
     {},
     "emulator 1 no longer answers: the chain counts 0 emulators, 1 were counted"},
    // An empty file is no image; nothing is sent.
    {"EmptyInputFile", "0", {}, {kImage, "/R32"}, 0, "\nERROR:  INPUT FILE image.bin IS EMPTY\n"},
    // Without verify or packet checksums a write stream has no answer: the emulator that
    // dropped off during the stream is found by asking every emulator for its identity
    // after the last block. Identity, address, then the data stream it never takes.
    {"EmulatorLostInTheOnlyBlock",
     "0",
     {{1, "unplug", "2"}},
     {kImage, "/R32", "/V0"},
     4096,
     std::string(kDownloadingOne) + "\rBytes loaded:   4096\nBus ERROR\n" + kLost1},
    // One block whole, then the last block's address; its data stream goes nowhere.
    {"EmulatorLostInTheLastBlock",
     "0",
     {{1, "unplug", "4"}},
     {kImage, "/R32", "/V0"},
     10000,
     std::string(kDownloadingOne) + "\rBytes loaded:   8192\rBytes loaded:   10000\nBus ERROR\n" +
         kLost1},
    {"SecondEmulatorOfTheGroupLost",
     "0,0",
     {{2, "unplug", "2"}},
     {kImage, "/R32", "/E2", "/V0"},
     8000,
     "\nDOWNLOADING to EMULATORs 1 through 2 at offset 0x0 on port 0x378.\n"
     "\rBytes loaded:   8000\nBus ERROR\n"
     "Emulator #2 no longer answers: the download may not have reached it.\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, LoaderErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A port problem: the defined text on standard output, the reason in one line on standard
// error.
struct PortCase {
  const char* name;
  const char* chain;
  std::vector<Knob> knobs;
  const char* config;  // PINBUS configuration text; null: the rack's own
  std::string output;
  const char* reason;  // part of the standard error line
};

void PrintTo(const PortCase& c, std::ostream* os) {
  *os << c.name;
}

class PortProblems : public testing::TestWithParam<PortCase> {};

const std::string kDriverProblem =
    "\nERROR: Problem with Device Driver Installation"
    "\n       Verify Driverx.vxd or Driverx.sys is properly located"
    "\n       and that the Registry entries are present.\n";

TEST_P(PortProblems, DefinedTextAndTheReasonOnStandardError) {
  const PortCase& c = GetParam();
  TempRack rack(c.chain);
  for (const Knob& k : c.knobs) rack.set(k.emul, k.key, k.value);
  ScratchFolder work;
  write_file(work / "image.bin", pattern(64, 1));
  std::optional<EnvVar> config;
  if (c.config) {
    write_file(work / "pinbus.conf", std::string_view(c.config));
    config.emplace("PINBUS_CONFIG", (work / "pinbus.conf").string());
  }

  const LoaderResult r = run_loader({"image.bin", "/R32"}, work.path());
  EXPECT_EQ(r.out, failed_output(c.output));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("dpload32: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

const PortCase kPortCases[] = {
    {"UnknownBackend", "0", {}, "[PINBUS]\nbackend=warp\n", kDriverProblem, "warp"},
    {"RackMissing",
     "0",
     {},
     "[PINBUS]\nbackend=sim\nrack=/nonexistent/rack\n",
     kDriverProblem,
     "/nonexistent/rack"},
    {"NoPortAtTheAddress",
     "0",
     {{0, "port", "0x278"}},
     nullptr,
     "\nERROR: Printer port NOT FOUND at 378.\n",
     "378"},
    {"PortDoesNotAnswer",
     "0",
     {{0, "noport", "1"}},
     nullptr,
     "\nERROR: Printer port NOT FOUND at 378.\n",
     "378"},
};

INSTANTIATE_TEST_SUITE_P(Runs, PortProblems, testing::ValuesIn(kPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortProblems, MissingConfigurationFileIsADriverProblem) {
  ScratchFolder work;
  write_file(work / "image.bin", pattern(64, 1));
  const std::string missing = (work / "no-such.conf").string();
  const EnvVar config("PINBUS_CONFIG", missing);
  const LoaderResult r = run_loader({"image.bin", "/R32"}, work.path());
  EXPECT_EQ(r.out, failed_output(kDriverProblem));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantix::test
