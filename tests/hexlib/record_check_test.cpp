// The record check of single lines: good records of every format and type, and each kind of
// fault, one table per format. Lines come without their line end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hexcheck/record_check.h"

namespace {

using vantix::hexcheck::check_line;
using vantix::hexcheck::Fault;
using vantix::hexcheck::LineCheck;
using vantix::hexcheck::LineKind;

// Short names keep each table row on one line.
constexpr LineKind kData = LineKind::data_record;
constexpr LineKind kOther = LineKind::other_record;
constexpr LineKind kNone = LineKind::not_a_record;

// One line and the kind and fault that check_line should report for it.
struct Case {
  const char* name;
  std::string line;
  // The kind stands even beside a fault. A record cut or misspelled before its type is known
  // counts as kOther. A record whose type carries data counts as kData only when its length gives
  // it bytes, so an Intel type 00 with count 00 is kOther.
  LineKind kind;
  Fault fault;
};

// Only the name is printed, keeping gtest's parameter listing short.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class RecordCheck : public testing::TestWithParam<Case> {};

// Kind and fault are compared separately, and each failure prints the line itself.
TEST_P(RecordCheck, KindAndFault) {
  const Case& c = GetParam();
  const LineCheck got = check_line(c.line);
  EXPECT_EQ(got.kind, c.kind) << c.line;
  EXPECT_EQ(got.fault, c.fault) << c.line;
}

// Names repeat across tables, such as lower_case; the instantiation prefix keeps the full test
// names apart.
std::string case_name(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// clang-format off
const Case kIntel[] = {
    {"data", ":10010000214601360121470136007EFE09D2190140", kData, Fault::none},
    {"lower_case_data", ":04abcd00deadbeef4c", kData, Fault::none},
    {"data_without_bytes", ":00001000F0", kOther, Fault::none},
    {"end_of_file", ":00000001FF", kOther, Fault::none},
    {"extended_segment_address", ":020000021200EA", kOther, Fault::none},
    {"start_segment_address", ":0400000300003800C1", kOther, Fault::none},
    {"extended_linear_address", ":020000040800F2", kOther, Fault::none},
    {"start_linear_address", ":040000050000CD2A00", kOther, Fault::none},
    {"unknown_type_has_no_data", ":00000006FA", kOther, Fault::none},
    {"text_after_the_checksum_is_not_read", ":00000001FF  ; end", kOther, Fault::none},
    {"data_byte_changed", ":10010000214601360121470136007EFE09D2190240", kData,
     Fault::bad_checksum},
    {"checksum_changed", ":04ABCD00DEADBEEF4D", kData, Fault::bad_checksum},
    {"cut_in_the_data", ":10010000214601360121470136", kData, Fault::cut_short},
    {"cut_before_the_checksum", ":10010000214601360121470136007EFE09D21901", kData,
     Fault::cut_short},
    {"cut_in_the_checksum", ":10010000214601360121470136007EFE09D219014", kData,
     Fault::cut_short},
    {"cut_in_the_header", ":1001", kOther, Fault::cut_short},
    {"start_character_alone", ":", kOther, Fault::cut_short},
    {"letter_in_the_data", ":04ABCD00DEADBXEF4C", kData, Fault::not_hex_digit},
    {"letter_in_the_count", ":G4ABCD00DEADBEEF4C", kOther, Fault::not_hex_digit},
    {"space_between_fields", ":04ABCD00 DEADBEEF4C", kData, Fault::not_hex_digit},
    {"letter_before_a_cut", ":04ABCD00DEAX", kData, Fault::not_hex_digit},
    {"linear_address_of_three_bytes", ":03000004080001F0", kOther, Fault::bad_length},
    {"end_of_file_with_a_byte", ":01000001AA54", kOther, Fault::bad_length},
};

// S-record checksums are the ones' complement of the byte sum over count, address and data: in
// S9031234B6, 03+12+34 is 0x49, giving B6. Any line starting with S or s is read as a record, so
// Some notes fails on its type digit. A count too small to hold the address plus checksum is a
// length fault.
const Case kMotorola[] = {
    {"s0_header", "S00F000068656C6C6F202020202000003C", kOther, Fault::none},
    {"s1_data", "S1137AF00A0A0D0000000000000000000000000061", kData, Fault::none},
    {"s2_data", "S2081234560102030451", kData, Fault::none},
    {"s3_data", "S30712345678AABB7F", kData, Fault::none},
    {"s5_count", "S5030003F9", kOther, Fault::none},
    {"s6_count", "S604010000FA", kOther, Fault::none},
    {"s7_end", "S70512345678E6", kOther, Fault::none},
    {"s8_end", "S8041234565F", kOther, Fault::none},
    {"s9_end", "S9031234B6", kOther, Fault::none},
    {"s4_has_no_data", "S4030000FC", kOther, Fault::none},
    {"lower_case", "s1137af00a0a0d0000000000000000000000000061", kData, Fault::none},
    {"s1_without_bytes", "S1031000EC", kOther, Fault::none},
    {"data_byte_changed", "S1137AF00A0A0D0000000000000000000000000161", kData,
     Fault::bad_checksum},
    {"address_changed", "S30712345679AABB7F", kData, Fault::bad_checksum},
    {"cut_in_the_data", "S1137AF00A0A0D00000000", kData, Fault::cut_short},
    {"cut_before_the_checksum", "S2081234560102030", kData, Fault::cut_short},
    {"cut_in_the_count", "S1", kOther, Fault::cut_short},
    {"letter_in_the_data", "S2081234560102O30451", kData, Fault::not_hex_digit},
    {"type_not_a_digit", "SX030000FC", kOther, Fault::not_hex_digit},
    {"text_starting_with_s", "Some notes", kOther, Fault::not_hex_digit},
    {"s1_count_without_room_for_the_address", "S1021000ED", kOther, Fault::bad_length},
    {"s3_count_without_room_for_the_address", "S3041234565F", kOther, Fault::bad_length},
};

// The two-digit length counts every character after the percent sign, and the checksum adds each
// character's digit value: in %1066041234ABCDEF the digits other than the checksum 60 sum to 96,
// which is 0x60. An address-length digit of 0 stands for sixteen address digits.
const Case kTektronixExtended[] = {
    {"data_4_digit_address", "%1066041234ABCDEF", kData, Fault::none},
    {"data_8_digit_address", "%1864A8123456780102030405", kData, Fault::none},
    {"data_16_digit_address", "%1861A0000000000000100055", kData, Fault::none},
    {"termination", "%0A81741000", kOther, Fault::none},
    {"termination_8_digit_address", "%0E81E800000000", kOther, Fault::none},
    {"symbol", "%1635C4PROG14main_41000", kOther, Fault::none},
    {"lower_case", "%1066041234abcdef", kData, Fault::none},
    {"data_digit_changed", "%1066041234ABCDEE", kData, Fault::bad_checksum},
    {"symbol_letter_changed", "%1635C4PROG14mainx41000", kOther, Fault::bad_checksum},
    {"cut_in_the_data", "%1066041234ABCD", kData, Fault::cut_short},
    {"cut_in_the_header", "%106", kOther, Fault::cut_short},
    {"letter_in_the_data", "%1066041234ABCDEG", kData, Fault::not_hex_digit},
    {"address_length_not_a_digit", "%10660G1234ABCDEF", kOther, Fault::not_hex_digit},
    {"symbol_with_a_space", "%1635C4PROG14ma n_41000", kOther, Fault::not_hex_digit},
    {"odd_number_of_data_digits", "%0F65F41234ABCDE", kData, Fault::bad_length},
    {"length_shorter_than_the_address", "%0A62281234", kOther, Fault::bad_length},
};

// After the slash come a four-digit address, a count byte, a header checksum, and then the data
// with its own checksum. Each checksum sums hex digit values: in /10000405010203AB1B the header
// digits 1,0,0,0,0,4 give 05, and the data digits 0,1,0,2,0,3,A,B give 0x1B. A changed address and
// a changed data byte are both caught.
const Case kTektronix[] = {
    {"data", "/10000405010203AB1B", kData, Fault::none},
    {"data_at_the_top", "/FFFE023DFFFF3C", kData, Fault::none},
    {"termination", "/00000000", kOther, Fault::none},
    {"lower_case", "/fffe023dffff3c", kData, Fault::none},
    {"address_changed", "/20000405010203AB1B", kData, Fault::bad_checksum},
    {"data_byte_changed", "/10000405010203AC1B", kData, Fault::bad_checksum},
    {"cut_in_the_data", "/1000040501020", kData, Fault::cut_short},
    {"cut_before_the_data_checksum", "/10000405010203AB", kData, Fault::cut_short},
    {"cut_in_the_header", "/1000", kOther, Fault::cut_short},
    {"letter_in_the_data", "/1000040501020xAB1B", kData, Fault::not_hex_digit},
    {"abort_record", "//ABORTED", kOther, Fault::not_hex_digit},
};

// Lines that do not begin with a record mark in their first character are not records and carry no
// fault, so a record indented by one space is passed over.
const Case kNotRecords[] = {
    {"empty", "", kNone, Fault::none},
    {"comment", "; built by the assembler", kNone, Fault::none},
    {"record_after_a_space", " :00000001FF", kNone, Fault::none},
    {"end_of_file_character", "\x1A", kNone, Fault::none},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Intel, RecordCheck, testing::ValuesIn(kIntel), case_name);
// Each format gets its own instantiation, named by its prefix, so a failure shows which table the
// case came from.
INSTANTIATE_TEST_SUITE_P(Motorola, RecordCheck, testing::ValuesIn(kMotorola), case_name);
INSTANTIATE_TEST_SUITE_P(TektronixExtended, RecordCheck, testing::ValuesIn(kTektronixExtended),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Tektronix, RecordCheck, testing::ValuesIn(kTektronix), case_name);
INSTANTIATE_TEST_SUITE_P(NotRecords, RecordCheck, testing::ValuesIn(kNotRecords), case_name);

}  // namespace
