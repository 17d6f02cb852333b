// The record check of whole files: the first fault and its line, the count of data records,
// a file without data, line ends as the programs' readers leave them, and the words both
// programs show.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hexcheck/fault.h"
#include "hexcheck/file_check.h"

namespace vantix::hexcheck {

// gtest finds this overload by argument-dependent lookup, so a failed comparison of Finding values
// shows the 1-based line and the fault's words rather than raw bytes.
void PrintTo(const Finding& f, std::ostream* os) {
  *os << "line " << f.line << ": " << describe(f.fault);
}

namespace {

struct FileCase {
  const char* name;
  std::vector<std::string> lines;
  std::optional<Finding> problem;
  // Counts lines taken as data records even when they hold a fault, as the cut-short cases show
  // with three.
  unsigned long data_records;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeFile : public testing::TestWithParam<FileCase> {};

TEST_P(WholeFile, FirstProblemAndDataRecords) {
  const FileCase& c = GetParam();
  FileCheck check;
  for (const std::string& line : c.lines) check.add_line(line);
  EXPECT_EQ(check.problem(), c.problem);
  EXPECT_EQ(check.data_records(), c.data_records);
  // Every line fed in is counted, blank and text lines too.
  EXPECT_EQ(check.lines(), c.lines.size());
}

// The checksum is the two's complement of the byte sum: 04+00+10+00+01+02+03+04 is 0x1E, so kData1
// ends in E2.
const std::string kData1 = ":0400100001020304E2";
const std::string kData2 = ":03002000050607CB";
const std::string kEnd = ":00000001FF";

// A record fault outranks the missing-data fault, and later faults never replace the first; the
// mixed case shows that each line's format is judged on its own.
const FileCase kFiles[] = {
    {"sound", {":020000040001F9", kData1, kData2, kEnd}, std::nullopt, 2},
    {"blank_lines_and_notes_count_as_lines",
     {"; image of the boot ROM", "", kData1, "", ":03002000050607CC", kEnd},
     Finding{Fault::bad_checksum, 5},
     2},
    {"first_fault_is_kept",
     {kData1, ":0300200005", kData2, ":04G0", kEnd},
     Finding{Fault::cut_short, 2},
     3},
    {"cut_off_last_record", {kData1, kData2, ":0300200005060"}, Finding{Fault::cut_short, 3}, 3},
    {"only_other_records", {":020000040001F9", kEnd}, Finding{Fault::no_data_records, 0}, 0},
    {"only_text", {"This is no HEX file.", "", "--"}, Finding{Fault::no_data_records, 0}, 0},
    {"empty", {}, Finding{Fault::no_data_records, 0}, 0},
    {"record_fault_before_missing_data", {":00000001FE"}, Finding{Fault::bad_checksum, 1}, 0},
    {"mixed_formats", {"S1051000AABB85", "/10000405010203AB1B"}, std::nullopt, 2},
};

INSTANTIATE_TEST_SUITE_P(Files, WholeFile, testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// CRLF, LF and a lone CR are all removed; a line without an end comes back unchanged.
TEST(LineEnd, ReadersLeaveItAndTheCheckDoesNotSeeIt) {
  EXPECT_EQ(without_line_end(":00000001FF\r\n"), ":00000001FF");
  EXPECT_EQ(without_line_end(":00000001FF\n"), ":00000001FF");
  EXPECT_EQ(without_line_end(":00000001FF\r"), ":00000001FF");
  EXPECT_EQ(without_line_end(":00000001FF"), ":00000001FF");
  EXPECT_EQ(without_line_end("\r\n"), "");
  EXPECT_EQ(without_line_end(""), "");
}

// The words the loader and the desktop program print.
TEST(FaultWords, EachFaultSaysWhatIsWrong) {
  EXPECT_EQ(describe(Fault::not_hex_digit), "the record holds a character that is not a hex digit");
  EXPECT_EQ(describe(Fault::cut_short),
            "the record is shorter than its length field (the file may be cut off)");
  EXPECT_EQ(describe(Fault::bad_length), "the record's length field does not fit its type");
  EXPECT_EQ(describe(Fault::bad_checksum), "the record's checksum is wrong");
  EXPECT_EQ(describe(Fault::no_data_records), "the file holds no data records");
  const Fault all[] = {Fault::none,       Fault::not_hex_digit, Fault::cut_short,
                       Fault::bad_length, Fault::bad_checksum,  Fault::no_data_records};
  std::set<std::string_view> texts;
  for (Fault f : all) texts.insert(describe(f));
  // The set drops repeated texts, so a smaller size means two of the six listed faults share their
  // words.
  EXPECT_EQ(texts.size(), std::size(all)) << "two faults share their words";
}

}  // namespace
}  // namespace vantix::hexcheck
