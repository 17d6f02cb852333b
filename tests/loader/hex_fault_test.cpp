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

// The error line of a refused file and the warning line of the same file under /W.
std::string error_line(const std::string& subject, const std::string& what) {
  return "\nERROR: HEX file " + subject + ": " + what + ".\n";
}
std::string warning_line(const std::string& subject, const std::string& what) {
  return "\nWARNING: HEX file " + subject + ": " + what + "; loading it anyway (/W).\n";
}

// A rack of one 16 KiB emulator holding a known pattern, and a folder for image.hex.
class HexFaults : public testing::Test {
 protected:
  HexFaults() {
    sim::Rack open = rack_.open();
    std::copy(before_.begin(), before_.end(), open.memory(1).begin());
  }

  // Runs the file twice: first as it is, which must stop with `refusal` (the text between
  // banner and usage line) and leave the emulator as it was; a file refused by the record
  // check never opens the port. Then with /W, which must load it after each of `warnings`.
  // Returns the emulator's memory after the second run.
  Bytes refused_then_loaded(const std::string& text, const std::string& refusal,
                            const std::vector<std::string>& warnings, bool port_opened = false) {
    const LoaderResult refused = load(text, {});
    EXPECT_EQ(refused.out, failed_output(refusal + kHint));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(rack_.memory(1), before_);
    if (!port_opened) {
      EXPECT_EQ(rack_.open().counters().driver_calls, 0u) << "the port was opened";
      EXPECT_FALSE(std::filesystem::exists(work_ / "ts2ld.wrk"));
    }

    const LoaderResult loaded = load(text, {"/W", "/L5A"});
    EXPECT_EQ(loaded.status, 0) << loaded.out;
    for (const std::string& warning : warnings)
      EXPECT_NE(loaded.out.find(warning), std::string::npos) << warning << "\nin\n" << loaded.out;
    return rack_.memory(1);
  }

  // The image window of a run under /W: `bytes` at its start, the fill value after them.
  static Bytes window_with(std::span<const std::uint8_t> bytes) {
    Bytes image(kWindow, 0x5A);
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
  }
  static Bytes window_of(const Bytes& memory) {
    return Bytes(memory.begin(), memory.begin() + kWindow);
  }

  const Bytes data_ = pattern(64, 78);  // four records of 16 bytes at kBase

 private:
  LoaderResult load(const std::string& text, std::vector<std::string> options) {
    write_file(work_ / "image.hex", std::string_view(text));
    std::vector<std::string> args{"image.hex", "/R16", "/H", "/I1", "/O8000"};
    args.insert(args.end(), options.begin(), options.end());
    return run_loader(args, work_.path());
  }

  TempRack rack_{"0/capacity=0x4000"};
  ScratchFolder work_;
  const Bytes before_ = pattern(0x4000, 77);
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

// The four records of data_ in one format, and where each data record stands.
class RecordFaults : public HexFaults, public testing::WithParamInterface<LineFault> {
 protected:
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
  std::string at_line(std::size_t line) const { return "image.hex, line " + std::to_string(line); }

  std::vector<std::string> lines_;
  std::vector<std::size_t> data_lines_;
};

TEST_P(RecordFaults, ChangedDataDigitIsAWrongChecksum) {
  const std::size_t line = data_lines_[1];
  std::string& record = lines_[line - 1];
  char& digit = record[last_data_digit(record)];
  digit = digit == '0' ? '1' : '0';
  const std::string what = "the record's checksum is wrong";

  const Bytes memory = refused_then_loaded(joined(lines_.size()), error_line(at_line(line), what),
                                           {warning_line(at_line(line), what)});
  // Loaded anyway, the changed digit lands as written.
  Bytes image = window_with(data_);
  image[31] = static_cast<std::uint8_t>((digit - '0') << 4 | (data_[31] & 0x0F));
  EXPECT_EQ(window_of(memory), image);
}

TEST_P(RecordFaults, FileCutInARecordIsShort) {
  const std::size_t line = data_lines_[2];
  std::string text = joined(line);
  text.resize(text.size() - 1 - lines_[line - 1].size() / 2);  // half the record, no line end
  const std::string what = "the record is shorter than its length field (the file may be cut off)";

  const Bytes memory = refused_then_loaded(text, error_line(at_line(line), what),
                                           {warning_line(at_line(line), what)});
  // The two whole records before the cut are in place.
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

const std::string kNoData = "the file holds no data records";
const std::string kOutsideTheWindow =
    "none of its data lies in the image window 0x8000..0x83FF (/O, /I)";

// Loaded anyway, the image is the fill value alone, which the second warning says.
TEST_P(WithoutData, StopsUnlessLoadedAnyway) {
  const Bytes memory = refused_then_loaded(
      GetParam().text, error_line("image.hex", kNoData),
      {warning_line("image.hex", kNoData), warning_line("image.hex", kOutsideTheWindow)});
  EXPECT_EQ(window_of(memory), window_with({}));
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
  const std::string conversion =
      "\nPre-filling image with 0xff\nConverting HEX file to BINARY"
      "\n Read 5 lines.  Wrote 0 bytes\n"
      "\n\nWARNING: 4 lines contained out-of-range data and were ignored or truncated.\n"
      "\n         The last line containing errors was #4\n";

  const Bytes memory =
      refused_then_loaded(file.finish(), conversion + error_line("image.hex", kOutsideTheWindow),
                          {warning_line("image.hex", kOutsideTheWindow)}, true);
  EXPECT_EQ(window_of(memory), window_with({}));
}

}  // namespace
}  // namespace vantix::test
