// HEX files that would not load as written: a record with a changed data digit (wrong
// checksum), a file cut off in the middle of a record, a file without data records, and a
// file whose data all lies outside the image window. Each stops the run with status 1 and
// a message naming the file (and the line); the emulator keeps what it held. With /W the
// file loads all the same, after a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hex_records.h"
#include "loader_fixture.h"
#include "loader_process.h"
#include "sim/rack/rack.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

constexpr std::uint32_t kBase = 0x8000;  // the file's address of image offset 0 (/O)
constexpr std::size_t kWindow = 0x400;   // /I1
const std::string kHint = "       /W loads such a file anyway.\n";

// A rack of one 16 KiB emulator holding a known pattern, and a folder for image.hex.
class HexFaults : public testing::Test {
 protected:
  HexFaults() {
    sim::Rack open = rack_.open();
    std::copy(before_.begin(), before_.end(), open.memory(1).begin());
  }

  LoaderResult load(const std::string& text, std::vector<std::string> options) {
    write_file(work_ / "image.hex", std::string_view(text));
    std::vector<std::string> args{"image.hex", "/R16", "/H", "/I1", "/O8000"};
    args.insert(args.end(), options.begin(), options.end());
    return run_loader(args, work_.path());
  }

  // Nothing reached the emulator, and a refused file never opened the port.
  void expect_untouched(bool port_opened) const {
    EXPECT_EQ(rack_.memory(1), before_);
    if (!port_opened) {
      EXPECT_EQ(rack_.open().counters().driver_calls, 0u) << "the port was opened";
      EXPECT_FALSE(std::filesystem::exists(work_ / "ts2ld.wrk"));
    }
  }

  TempRack rack_{"0/capacity=0x4000"};
  ScratchFolder work_;
  const Bytes before_ = pattern(0x4000, 77);
  const Bytes data_ = pattern(64, 78);  // four records of 16 bytes at kBase
};

struct LineFault {
  const char* name;
  HexFormat format;
};

void PrintTo(const LineFault& c, std::ostream* os) {
  *os << c.name;
}

const LineFault kFormats[] = {
    {"Intel", HexFormat::intel},
    {"Motorola", HexFormat::motorola},
    {"TektronixExtended", HexFormat::tektronix_extended},
    {"Tektronix", HexFormat::tektronix},
};

class RecordFaults : public HexFaults, public testing::WithParamInterface<LineFault> {
 protected:
  // The file's lines and the line number of each data record.
  std::vector<std::string> lines_;
  std::vector<std::size_t> data_lines_;

  void SetUp() override {
    HexFile file(GetParam().format);
    const unsigned long first = file.lines() + 1;
    file.data(kBase, data_);
    const std::string text = file.finish();
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines_.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    for (unsigned long n = first; n < first + 4; ++n) data_lines_.push_back(n);
  }

  std::string joined(std::size_t line_count) const {
    std::string text;
    for (std::size_t i = 0; i < line_count; ++i) text += lines_[i] + "\n";
    return text;
  }
  // Where the last data byte's high digit sits in a data record: before the checksum, or
  // at the very end for Tektronix extended, whose checksum comes first.
  std::size_t last_data_digit(const std::string& line) const {
    return line.size() - (GetParam().format == HexFormat::tektronix_extended ? 2 : 4);
  }
};

TEST_P(RecordFaults, ChangedDataDigitIsAWrongChecksum) {
  const std::size_t line = data_lines_[1];
  std::string& record = lines_[line - 1];
  char& digit = record[last_data_digit(record)];
  digit = digit == '0' ? '1' : '0';
  const std::string text = joined(lines_.size());

  const LoaderResult refused = load(text, {});
  EXPECT_EQ(refused.out, failed_output("\nERROR: HEX file image.hex, line " + std::to_string(line) +
                                       ": the record's checksum is wrong.\n" + kHint));
  EXPECT_EQ(refused.status, 1);
  expect_untouched(false);

  const LoaderResult loaded = load(text, {"/W"});
  EXPECT_EQ(loaded.status, 0) << loaded.out;
  EXPECT_NE(loaded.out.find("\nWARNING: HEX file image.hex, line " + std::to_string(line) +
                            ": the record's checksum is wrong; loading it anyway (/W).\n"),
            std::string::npos)
      << loaded.out;
  Bytes image(kWindow, 0xFF);
  std::copy(data_.begin(), data_.end(), image.begin());
  image[31] = static_cast<std::uint8_t>((digit - '0') << 4 | (data_[31] & 0x0F));
  const Bytes memory = rack_.memory(1);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
}

TEST_P(RecordFaults, FileCutInARecordIsShort) {
  const std::size_t line = data_lines_[2];
  std::string text = joined(line);
  text.resize(text.size() - 1 - lines_[line - 1].size() / 2);  // half the record, no line end

  const LoaderResult refused = load(text, {});
  EXPECT_EQ(refused.out, failed_output("\nERROR: HEX file image.hex, line " + std::to_string(line) +
                                       ": the record is shorter than its length field (the file "
                                       "may be cut off).\n" +
                                       kHint));
  EXPECT_EQ(refused.status, 1);
  expect_untouched(false);

  const LoaderResult loaded = load(text, {"/W"});
  EXPECT_EQ(loaded.status, 0) << loaded.out;
  EXPECT_NE(loaded.out.find("shorter than its length field (the file may be cut off); loading "
                            "it anyway (/W).\n"),
            std::string::npos)
      << loaded.out;
  const Bytes memory = rack_.memory(1);
  EXPECT_TRUE(std::equal(data_.begin(), data_.begin() + 32, memory.begin()));
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordFaults, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

struct FileFault {
  const char* name;
  std::string text;
};

void PrintTo(const FileFault& c, std::ostream* os) {
  *os << c.name;
}

class WithoutData : public HexFaults, public testing::WithParamInterface<FileFault> {};

TEST_P(WithoutData, StopsUnlessLoadedAnyway) {
  const LoaderResult refused = load(GetParam().text, {});
  EXPECT_EQ(
      refused.out,
      failed_output("\nERROR: HEX file image.hex: the file holds no data records.\n" + kHint));
  EXPECT_EQ(refused.status, 1);
  expect_untouched(false);

  // Loaded anyway, the image is the fill value alone, which the second warning says.
  const LoaderResult loaded = load(GetParam().text, {"/W", "/L5A"});
  EXPECT_EQ(loaded.status, 0) << loaded.out;
  EXPECT_NE(loaded.out.find("\nWARNING: HEX file image.hex: the file holds no data records; "
                            "loading it anyway (/W).\n"),
            std::string::npos)
      << loaded.out;
  EXPECT_NE(loaded.out.find("\nWARNING: HEX file image.hex: none of its data lies in the image "
                            "window 0x8000..0x83FF (/O, /I); loading it anyway (/W).\n"),
            std::string::npos)
      << loaded.out;
  const Bytes memory = rack_.memory(1);
  EXPECT_TRUE(
      std::all_of(memory.begin(), memory.begin() + kWindow, [](auto b) { return b == 0x5A; }));
}

const FileFault kEmptyFiles[] = {
    {"IntelEndOnly", ":020000040000FA\n:00000001FF\n"},
    {"MotorolaHeaderAndEnd", "S00F000068656C6C6F202020202000003C\nS9030000FC\n"},
    {"NoRecordsAtAll", "This is a text file, not a HEX file.\n"},
    {"Empty", ""},
};

INSTANTIATE_TEST_SUITE_P(Files, WithoutData, testing::ValuesIn(kEmptyFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Sound records, but /O puts the window where the file has no data: the image would be
// the fill value alone. Found after the conversion, before anything is written.
TEST_F(HexFaults, DataOutsideTheWindowStopsUnlessLoadedAnyway) {
  HexFile file(HexFormat::intel);
  file.data(0x1000, data_);
  const std::string text = file.finish();

  const LoaderResult refused = load(text, {});
  EXPECT_EQ(refused.out, failed_output("\nPre-filling image with 0xff"
                                       "\nConverting HEX file to BINARY"
                                       "\n Read 5 lines.  Wrote 0 bytes\n"
                                       "\n\nWARNING: 4 lines contained out-of-range data and were "
                                       "ignored or truncated.\n"
                                       "\n         The last line containing errors was #4\n"
                                       "\nERROR: HEX file image.hex: none of its data lies in the "
                                       "image window 0x8000..0x83FF (/O, /I).\n" +
                                       kHint));
  EXPECT_EQ(refused.status, 1);
  expect_untouched(true);

  const LoaderResult loaded = load(text, {"/W"});
  EXPECT_EQ(loaded.status, 0) << loaded.out;
  const Bytes memory = rack_.memory(1);
  EXPECT_TRUE(
      std::all_of(memory.begin(), memory.begin() + kWindow, [](auto b) { return b == 0xFF; }));
}

}  // namespace
}  // namespace vantix::test
