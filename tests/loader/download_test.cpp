// Successful runs: the whole output, the bytes in every emulator of the group afterwards,
// and what the options send to the emulators (first emulator, group size, pace, timing
// word, arbitration, verify modes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader_fixture.h"
#include "loader_process.h"
#include "sim/rack/rack.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

// Runs the loader as a separate process against a simulated rack and checks the results of
// successful runs. Each check compares the complete standard output and the exit status. It then
// reads the emulators' memories and settings back from the rack. A test builds a TempRack from a
// chain description first, then runs the loader through FileRun, and only then inspects the rack.
// The parameterized suites rebuild the expected memory of every emulator with place_image, or
// compare the settings keys that the options should have written.
std::vector<Bytes> memories_of(const TempRack& rack, int count) {
  std::vector<Bytes> memories;
  for (int e = 1; e <= count; ++e) memories.push_back(rack.memory(e));
  return memories;
}

// Opens the rack again for every lookup, so each value is the one stored after the run. The tests
// here pass 0 for the rack's own keys, such as reset.
std::string get(const TempRack& rack, int emul, const char* key) {
  return rack.open().get(emul, key);
}

// A run with image.bin in its own folder.
struct FileRun {
  ScratchFolder work;
  Bytes image;
  LoaderResult result;
  // The image is built from the size and seed before the constructor body runs. The options follow
  // the file name, and the loader runs inside the scratch folder so that the relative name
  // "image.bin" resolves there.
  FileRun(std::size_t size, const std::vector<std::string>& options, std::uint32_t seed = 7)
      : image(pattern(size, seed)) {
    write_file(work / "image.bin", image);
    std::vector<std::string> args{"image.bin"};
    args.insert(args.end(), options.begin(), options.end());
    result = run_loader(args, work.path());
  }
};

// Progress is printed every 8192 bytes, so a 20000-byte image shows 8192, 16384 and then the final
// 20000, first for loading and then for verifying. The run must also release reset and leave no
// ts2ld.wrk behind in the folder.
TEST(DownloadOutput, WholeTextOfARunIntoOneEmulator) {
  TempRack rack("0/capacity=0x10000");
  const FileRun run(20000, {"/R64"});
  EXPECT_EQ(run.result.out, std::string(kBanner) +
                                "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                "\rBytes loaded:   8192\rBytes loaded:   16384"
                                "\rBytes loaded:   20000\n"
                                "\nVerifying from EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                "\rBytes verified: 8192\rBytes verified: 16384"
                                "\rBytes verified: 20000\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.err, "");
  const Bytes memory = rack.memory(1);
  EXPECT_TRUE(std::equal(run.image.begin(), run.image.end(), memory.begin()));
  EXPECT_EQ(get(rack, 0, "reset"), "released");
  EXPECT_FALSE(std::filesystem::exists(run.work / "ts2ld.wrk"));
}

// An image of exactly one block prints 8192 twice while loading, because the second count follows
// a read that returns no bytes. Verify prints it only once.
TEST(DownloadOutput, ExactBlockMultipleEndsWithOneEmptyRead) {
  TempRack rack("0/capacity=0x10000");
  const FileRun run(8192, {"/R64"});
  EXPECT_EQ(run.result.out, std::string(kBanner) +
                                "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                "\rBytes loaded:   8192\rBytes loaded:   8192\n"
                                "\nVerifying from EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                "\rBytes verified: 8192\n");
  EXPECT_EQ(run.result.status, 0);
}

// /B1000 is hexadecimal, so it places the image at 0x1000. The counts start from there: 4096 +
// 4096 = 8192. The bytes below the offset must stay zero.
TEST(DownloadOutput, CountsIncludeTheBeginOffset) {
  TempRack rack("0/capacity=0x10000");
  const FileRun run(4096, {"/R64", "/B1000"});
  EXPECT_EQ(run.result.out, std::string(kBanner) +
                                "\nDOWNLOADING to EMULATOR #1 at offset 0x1000 on port 0x378.\n"
                                "\rBytes loaded:   8192\n"
                                "\nVerifying from EMULATOR #1 at offset 0x1000 on port 0x378.\n"
                                "\rBytes verified: 8192\n");
  EXPECT_EQ(run.result.status, 0);
  const Bytes memory = rack.memory(1);
  EXPECT_TRUE(std::equal(run.image.begin(), run.image.end(), memory.begin() + 0x1000));
  EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + 0x1000, [](auto b) { return b == 0; }));
}

// corrupt=1 spoils one checksum answer. With /C the loader reports the error, resends the block
// once and still finishes with the image intact.
TEST(DownloadOutput, ChecksumErrorOnceIsResentAndSucceeds) {
  TempRack rack("0/capacity=0x10000/corrupt=1");
  const FileRun run(4096, {"/R64", "/C"});
  EXPECT_EQ(run.result.out, std::string(kBanner) +
                                "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                "\nChecksum ERROR, re-sending\n"
                                "\rBytes loaded:   4096\n"
                                "\nVerifying from EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                "\rBytes verified: 4096\n");
  EXPECT_EQ(run.result.status, 0);
  const Bytes memory = rack.memory(1);
  EXPECT_TRUE(std::equal(run.image.begin(), run.image.end(), memory.begin()));
}

// Where a download lands: for each case, the emulators of the chain before and after.
struct LandingCase {
  const char* name;
  const char* chain;
  std::vector<std::string> options;
  std::size_t size;
  int first;
  // There is one lane per emulator of the group, and its length sets how many emulators the group
  // spans.
  std::vector<Lane> lanes;  // of the group, from `first`
  std::size_t begin;
  const char* announce;  // the download's first line
};

// Lets gtest print the case by its name in failure messages.
void PrintTo(const LandingCase& c, std::ostream* os) {
  *os << c.name;
}

class DownloadLands : public testing::TestWithParam<LandingCase> {};

TEST_P(DownloadLands, ExactlyWhereTheGroupKeepsEachByte) {
  const LandingCase& c = GetParam();
  TempRack rack(c.chain);
  const int chain_length = rack.open().emulator_count();
  // This is a snapshot of every emulator before the run, so emulators outside the group are
  // expected to come out unchanged.
  std::vector<Bytes> expected = memories_of(rack, chain_length);

  // The size doubles as the seed, so each case gets a different pattern.
  const FileRun run(c.size, c.options, static_cast<std::uint32_t>(c.size));
  ASSERT_EQ(run.result.status, 0) << run.result.out;
  EXPECT_NE(run.result.out.find(c.announce), std::string::npos) << run.result.out;

  // `first` is 1-based. For the middle case, first = 2 with three lanes selects snapshot entries 1
  // through 3, which are emulators 2 to 4.
  std::vector<Bytes> group(expected.begin() + (c.first - 1),
                           expected.begin() + (c.first - 1) + static_cast<long>(c.lanes.size()));
  place_image(group, c.lanes, c.begin, run.image);
  std::copy(group.begin(), group.end(), expected.begin() + (c.first - 1));
  for (int e = 1; e <= chain_length; ++e)
    EXPECT_TRUE(rack.memory(e) == expected[e - 1]) << "emulator " << e;
}

// /F picks the first emulator, /E the group size (/E0 still runs with one emulator), and /B the
// hexadecimal begin offset. The lanes list how each emulator of the group holds its share of the
// image.
const LandingCase kLandingCases[] = {
    {"GroupOfThreeMixed",
     "3/mod=1,0,0",
     {"/R64", "/E3"},
     30000,
     1,
     {Lane::sixteen, Lane::eight, Lane::eight},
     0,
     "\nDOWNLOADING to EMULATORs 1 through 3 at offset 0x0 on port 0x378.\n"},
    {"FirstThreeWithFastCs",
     "3,3,3",
     {"/R32", "/F3", "/TC"},
     5000,
     3,
     {Lane::eight},
     0,
     "\nDOWNLOADING to EMULATOR #3 at offset 0x0 on port 0x378.\n"},
    {"CountZeroRunsWithOne",
     "0,0",
     {"/R32", "/E0"},
     5000,
     1,
     {Lane::eight},
     0,
     "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"},
    {"MiddleOfTheChainAtAnOddOffset",
     "0,1,0,3/mod=2",
     {"/R64", "/F2", "/E3", "/B3"},
     9001,
     2,
     {Lane::sixteen, Lane::eight, Lane::sixteen},
     3,
     "\nDOWNLOADING to EMULATORs 2 through 4 at offset 0x3 on port 0x378.\n"},
    {"SwappedBytes",
     "3/mod=1",
     {"/R32", "/S"},
     3000,
     1,
     {Lane::sixteen_swapped},
     0,
     "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"},
    {"ArbitratedWithChecksums",
     "0,0",
     {"/R32", "/E2", "/A2", "/C"},
     9000,
     1,
     {Lane::eight, Lane::eight},
     0,
     "\nDOWNLOADING to EMULATORs 1 through 2 at offset 0x0 on port 0x378.\n"},
    {"VerifyOff",
     "0",
     {"/R32", "/V0", "/D0"},
     2000,
     1,
     {Lane::eight},
     0,
     "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, DownloadLands, testing::ValuesIn(kLandingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rack answers at 0x3bc, which /P3BC selects, and the announcement prints the port in upper
// case. With /V0 there is no verify pass, so only the loaded line follows.
TEST(DownloadOptions, PortAddressOfTheRack) {
  TempRack rack("0");
  rack.set(0, "port", "0x3bc");
  const FileRun run(100, {"/R32", "/P3BC", "/V0"});
  EXPECT_EQ(run.result.out, std::string(kBanner) +
                                "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x3BC.\n"
                                "\rBytes loaded:   100\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_TRUE(std::equal(run.image.begin(), run.image.end(), rack.memory(1).begin()));
}

struct TimingCase {
  std::vector<std::string> options;
  const char* word;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.word;
}

class TimingWordSent : public testing::TestWithParam<TimingCase> {};

TEST_P(TimingWordSent, ToEveryEmulatorOfTheGroupThatTakesOne) {
  // /E3 makes emulators 1 to 3 the group, and emulator 2 is expected to take no timing word.
  // Emulator 4 is outside the group and must keep 0x0.
  TempRack rack("3,0,3/mod=1,3");
  std::vector<std::string> options{"/R64", "/E3"};
  options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
  const FileRun run(1000, options);
  ASSERT_EQ(run.result.status, 0) << run.result.out;
  EXPECT_EQ(get(rack, 1, "timing"), GetParam().word);
  EXPECT_EQ(get(rack, 3, "timing"), GetParam().word);
  EXPECT_EQ(get(rack, 4, "timing"), "0x0");  // outside the group
  EXPECT_EQ(get(rack, 1, "size"), "4");      // 64 KiB
}

// The test name drops the "0x" of the word, giving for example Word348. With no /T options the
// word is 0x348.
INSTANTIATE_TEST_SUITE_P(
    Runs, TimingWordSent,
    testing::Values(TimingCase{{}, "0x348"}, TimingCase{{"/TA0", "/TD3"}, "0x328"},
                    TimingCase{{"/TB"}, "0x148"}, TimingCase{{"/TC", "/TO", "/TF0"}, "0xf40"}),
    [](const auto& info) { return "Word" + std::string(info.param.word).substr(2); });

// With arbitration, each emulator of the group is expected to show arb "2". Emulator 2's timing
// and size keys must hold the values checked here, and reset must still be released.
TEST(DownloadOptions, ArbitrationSendsTheModeAndLeavesTheTargetAlone) {
  TempRack rack("0,3");
  const FileRun run(1000, {"/R64", "/E2", "/A3"});
  ASSERT_EQ(run.result.status, 0) << run.result.out;
  EXPECT_EQ(get(rack, 1, "arb"), "2");
  EXPECT_EQ(get(rack, 2, "arb"), "2");
  EXPECT_EQ(get(rack, 2, "timing"), "0x0");  // no timing word and no size with arbitration
  EXPECT_EQ(get(rack, 2, "size"), "8");
  EXPECT_EQ(get(rack, 0, "reset"), "released");
}

// corrupt=2 spoils two checksum answers in a row. The run then exits with status 1 and the target
// stays held in reset.
TEST(DownloadOptions, AnErrorExitLeavesTheTargetHeldInReset) {
  TempRack rack("0/corrupt=2");
  const FileRun run(1000, {"/R64", "/C"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(get(rack, 0, "reset"), "held");
}

// The pace shows in the number of port operations a run makes: /D9 runs exactly like /D4.
TEST(DownloadOptions, DelayAbove4RunsWithDelay4) {
  // A fresh rack for each call keeps the counters to the port operations of that one run.
  auto port_operations = [](const char* delay) {
    TempRack rack("0");
    const FileRun run(3000, {"/R32", delay});
    EXPECT_EQ(run.result.status, 0) << run.result.out;
    const sim::Counters c = rack.open().counters();
    return std::vector<std::uint64_t>{c.data_writes, c.data_reads, c.status_reads};
  };
  const auto nine = port_operations("/D9");
  EXPECT_EQ(nine, port_operations("/D4"));
  // /D3 must differ, which shows the counts really depend on the delay below 4.
  EXPECT_NE(nine, port_operations("/D3"));
}

// Memory is preloaded with the image and then one bit is flipped at 0x2005. That offset lies in
// the second 8192-byte block, so the first block verifies and the error names the address as
// 0x00002005.
TEST(VerifyOnly, MismatchAddressIsPaddedToEightDigits) {
  TempRack rack("0/capacity=0x10000");
  ScratchFolder work;
  const Bytes image = pattern(0x3000, 3);
  write_file(work / "image.bin", image);
  {
    sim::Rack open = rack.open();
    auto memory = open.memory(1);
    std::copy(image.begin(), image.end(), memory.begin());
    memory[0x2005] ^= 0x40;
  }
  const LoaderResult r = run_loader({"image.bin", "/R64", "/V2"}, work.path());
  EXPECT_EQ(r.out, failed_output("\nVerifying from EMULATOR #1 at offset 0x0 on port 0x378.\n"
                                 "\rBytes verified: 8192"
                                 "\nVerify ERROR at 0x00002005."));
  EXPECT_EQ(r.status, 1);
  // The flipped byte survives, so /V2 only reads and never downloads.
  EXPECT_EQ(rack.memory(1)[0x2005], image[0x2005] ^ 0x40);  // nothing was downloaded
}

TEST(VerifyOnly, MatchingMemoryPasses) {
  TempRack rack("0,0");
  ScratchFolder work;
  const Bytes image = pattern(5000, 4);
  write_file(work / "image.bin", image);
  {
    sim::Rack open = rack.open();
    // The buffers start zeroed and match each emulator's size, so place_image yields the whole
    // memory the loader should find.
    std::vector<Bytes> memories{Bytes(open.memory(1).size()), Bytes(open.memory(2).size())};
    const Lane lanes[] = {Lane::eight, Lane::eight};
    place_image(memories, lanes, 0x10, image);
    for (int e : {1, 2})
      std::copy(memories[e - 1].begin(), memories[e - 1].end(), open.memory(e).begin());
  }
  const LoaderResult r = run_loader({"image.bin", "/R32", "/E2", "/V2", "/B10"}, work.path());
  // /B10 is 0x10 = 16, so the verified count is 5000 + 16 = 5016.
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\nVerifying from EMULATORs 1 through 2 at offset 0x10 on port 0x378.\n"
                       "\rBytes verified: 5016\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace vantix::test
