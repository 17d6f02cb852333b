// HEX downloads: Intel, Motorola and Tektronix files converted into the work file, with
// the lines that fall outside the image window reported, and the image byte-exact in the
// emulators afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hex_records.h"
#include "loader_fixture.h"
#include "loader_process.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

// One run of the parameterised test: the name becomes the test's suffix, format and line_end go to
// HexFile, and base is where the records are written as well as the /O value passed to the loader.
struct FormatCase {
  const char* name;
  HexFormat format;
  std::uint32_t base;  // absolute address of image offset 0 (/O)
  const char* line_end;
};

// Prints only the name, so a failing case is reported by the same word as in the test list.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class HexFormats : public testing::TestWithParam<FormatCase> {};

// An 8 KiB window at `base`: data inside it, one record starting just below it (dropped
// whole), one running over its end (truncated) and one past it (dropped).
TEST_P(HexFormats, OutOfRangeLinesReportedAndImageByteExact) {
  const FormatCase& c = GetParam();
  TempRack rack("0/capacity=0x4000");
  ScratchFolder work;
  // The window is 0x2000 bytes (/I8) from base. inside covers offsets 0x100..0x16FF, below spans
  // base-8..base+7 and is dropped whole, over_end covers 0x1FF8..0x2007 so only its first 8 bytes
  // land, and past lies beyond the window's end.
  const Bytes inside = pattern(0x1600, c.base), below = pattern(16, 1), over_end = pattern(16, 2),
              past = pattern(16, 3);
  HexFile file(c.format, c.line_end);
  file.data(c.base + 0x100, inside);
  file.data(c.base - 8, below);
  file.data(c.base + 0x1FF8, over_end);
  // The number of the last line written, which the warning names as the last line with errors; the
  // three bad records are below, over_end and past.
  const unsigned long last_error_line = file.data(c.base + 0x3000, past);
  write_file(work / "image.hex", file.finish());

  // Sixteen characters hold the longest case, "/O2000000", and its terminator.
  char offset[16];
  std::snprintf(offset, sizeof offset, "/O%X", c.base);
  const LoaderResult r =
      run_loader({"image.hex", "/R16", "/H", "/I8", offset, "/L5a"}, work.path());
  ASSERT_EQ(r.status, 0) << r.out;

  // The expected work file: the 0x5A fill from /L5a, inside at 0x100 and over_end's first half.
  // The reported count of bytes written is these 0x1600 + 8 bytes.
  Bytes image(0x2000, 0x5A);
  std::copy(inside.begin(), inside.end(), image.begin() + 0x100);
  std::copy(over_end.begin(), over_end.begin() + 8, image.begin() + 0x1FF8);
  const std::string conversion =
      "\nPre-filling image with 0x5a\nConverting HEX file to BINARY\n Read " +
      std::to_string(file.lines()) + " lines.  Wrote " + std::to_string(inside.size() + 8) +
      " bytes\n\n\nWARNING: 3 lines contained out-of-range data and were ignored or "
      "truncated.\n\n         The last line containing errors was #" +
      std::to_string(last_error_line) + "\n";
  // Only the banner and the conversion report are compared exactly. The verify total of 8192
  // bytes, the whole image, is checked on its own.
  EXPECT_EQ(r.out.substr(0, kBanner.size() + conversion.size()), std::string(kBanner) + conversion);
  EXPECT_NE(r.out.find("\rBytes verified: 8192\n"), std::string::npos) << r.out;

  EXPECT_EQ(read_file(work / "ts2ld.wrk"), image);
  const Bytes memory = rack.memory(1);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
  // The emulator holds 16 KiB but the image is 8 KiB, so its upper half is expected to stay zero.
  EXPECT_TRUE(std::all_of(memory.begin() + 0x2000, memory.end(), [](auto b) { return b == 0; }));
}

// 0x18000 needs an Intel extended linear address record and Motorola S2 records, and 0x2000000
// needs S3. Tektronix writes only 16 address bits, so it stays at 0x8000.
const FormatCase kFormats[] = {
    {"IntelLinearAddress", HexFormat::intel, 0x18000, "\n"},
    {"IntelDosLines", HexFormat::intel, 0x8000, "\r\n"},
    {"MotorolaS1", HexFormat::motorola, 0x8000, "\n"},
    {"MotorolaS2", HexFormat::motorola, 0x18000, "\r\n"},
    {"MotorolaS3", HexFormat::motorola, 0x2000000, "\n"},
    {"TektronixExtended", HexFormat::tektronix_extended, 0x18000, "\n"},
    {"Tektronix", HexFormat::tektronix, 0x8000, "\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, HexFormats, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexDownload, OneOutOfRangeLineIsNamed) {
  TempRack rack("0/capacity=0x4000");
  ScratchFolder work;
  HexFile file(HexFormat::intel);
  file.data(0x10, pattern(32, 4));
  // 16 bytes at 0x0FF8 run half past the 4 KiB image, so 8 land: 32 + 8 + 4 gives the 44 bytes
  // written. With one bad line, the line is named rather than counted.
  const unsigned long truncated = file.data(0x0FF8, pattern(16, 5));
  file.data(0x20, pattern(4, 6));
  write_file(work / "image.hex", file.finish());

  // /V0 turns verifying off, so the expected output ends with the load progress.
  const LoaderResult r = run_loader({"image.hex", "/R4", "/H", "/V0"}, work.path());
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\nWARNING: No image size specified for HEX conversion. ASSUMING 4 KBytes\n"
                       "\nPre-filling image with 0xff\nConverting HEX file to BINARY"
                       "\n Read 5 lines.  Wrote 44 bytes\n"
                       "\n\nWARNING: Line " +
                       std::to_string(truncated) +
                       " contained out-of-range data and was ignored or truncated.\n"
                       "\nDOWNLOADING to EMULATOR #1 at offset 0x0 on port 0x378.\n"
                       "\rBytes loaded:   4096\n");
  EXPECT_EQ(r.status, 0);
}

// /H without /I on /R32 /E2 /B0: a 64 KiB image over two emulators; the last record lies
// just past it.
TEST(HexDownload, WithoutImageSizeTheGroupIsTheImage) {
  TempRack rack("0/capacity=0x8000,0/capacity=0x8000");
  ScratchFolder work;
  const Bytes data = pattern(264, 9);
  HexFile file(HexFormat::motorola);
  file.data(0xFF00, data);
  write_file(work / "image.s19", file.finish());

  const LoaderResult r = run_loader({"image.s19", "/R32", "/E2", "/B0", "/H"}, work.path());
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "\nWARNING: No image size specified for HEX conversion. ASSUMING 64 KBytes\n"
                       "\nPre-filling image with 0xff\nConverting HEX file to BINARY"
                       "\n Read " +
                       std::to_string(file.lines()) +
                       " lines.  Wrote 256 bytes\n"
                       "\n\nWARNING: Line 18 contained out-of-range data and was ignored or "
                       "truncated.\n"
                       "\nDOWNLOADING to EMULATORs 1 through 2 at offset 0x0 on port 0x378.\n"
                       "\rBytes loaded:   8192\rBytes loaded:   16384\rBytes loaded:   24576"
                       "\rBytes loaded:   32768\rBytes loaded:   40960\rBytes loaded:   49152"
                       "\rBytes loaded:   57344\rBytes loaded:   65536\rBytes loaded:   65536\n"
                       "\nVerifying from EMULATORs 1 through 2 at offset 0x0 on port 0x378.\n"
                       "\rBytes verified: 8192\rBytes verified: 16384\rBytes verified: 24576"
                       "\rBytes verified: 32768\rBytes verified: 40960\rBytes verified: 49152"
                       "\rBytes verified: 57344\rBytes verified: 65536\n");
  EXPECT_EQ(r.status, 0);

  Bytes image(0x10000, 0xFF);
  std::copy(data.begin(), data.begin() + 256, image.begin() + 0xFF00);
  EXPECT_EQ(read_file(work / "ts2ld.wrk"), image);
  // place_image gives each 32 KiB emulator its expected share of the same image, as two eight-bit
  // lanes from offset 0.
  std::vector<Bytes> expected{Bytes(0x8000), Bytes(0x8000)};
  const Lane lanes[] = {Lane::eight, Lane::eight};
  place_image(expected, lanes, 0, image);
  EXPECT_EQ(rack.memory(1), expected[0]);
  EXPECT_EQ(rack.memory(2), expected[1]);
}

}  // namespace
}  // namespace vantix::test
