// convert_record over single lines: every record format, the base-address records, the
// image window, malformed and cut-short text. One table; each case starts from init_hex.
#include "line_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using hexlib_test::Converted;
using hexlib_test::LineBuffer;
using Bytes = std::vector<unsigned char>;

struct Case {
  const char* name;
  unsigned long start;
  unsigned long length;
  std::vector<std::string> before;  // lines converted first, e.g. base-address records
  std::string line;
  int result;
  Bytes data;                // the bytes delivered; empty when nothing is
  std::uint32_t offset = 0;  // checked only when data is delivered
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// A data record of 255 bytes 00..FE at address 0: the longest count an Intel line can
// declare, delivered whole.
std::string longest_intel_line() {
  std::string line = ":FF000000";
  unsigned sum = 0xFF;
  char digits[3];
  for (unsigned i = 0; i < 255; ++i) {
    std::snprintf(digits, sizeof digits, "%02X", i);
    line += digits;
    sum += i;
  }
  std::snprintf(digits, sizeof digits, "%02X", (0x100 - sum % 0x100) % 0x100);
  return line + digits;
}

Bytes ascending(unsigned first, unsigned count) {
  Bytes bytes(count);
  for (unsigned i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(first + i);
  return bytes;
}

const std::vector<Case>& cases() {
  // clang-format off
  static const std::vector<Case> table = {
      // Window 0x8000..0xFFFF.
      {"intel_data_at_window_start", 0x8000, 0x8000, {}, ":048000000102030472", 0, {1, 2, 3, 4}, 0},
      {"intel_cut_at_window_end", 0x8000, 0x8000, {},
       ":04FFFE00AABBCCDDF1", -1, {0xAA, 0xBB}, 0x7FFE},
      {"intel_starting_below_window_dropped", 0x8000, 0x8000, {}, ":047FFE00AABBCCDD71", -1, {}},
      {"intel_ending_exactly_at_window_end", 0x8000, 0x8000, {},
       ":04FFFC00AABBCCDDF3", 0, {0xAA, 0xBB, 0xCC, 0xDD}, 0x7FFC},
      {"record_just_past_window_dropped", 0x8000, 0x7000, {}, ":04F00000AABBCCDD01", -1, {}},
      {"empty_window_drops_all_data", 0x8000, 0, {}, ":048000000102030472", -1, {}},

      // Intel record types.
      {"intel_linear_base_delivers_nothing", 0, 0x100, {}, ":020000040001F9", 0, {}},
      {"intel_linear_base_applies", 0x10000, 0x100, {":020000040001F9"},
       ":0400100001020304E2", 0, {1, 2, 3, 4}, 0x10},
      {"intel_segment_base_delivers_nothing", 0, 0x100, {}, ":020000021000EC", 0, {}},
      {"intel_segment_base_applies", 0x10000, 0x100, {":020000021000EC"},
       ":0400100001020304E2", 0, {1, 2, 3, 4}, 0x10},
      {"intel_segment_plus_address", 0x12300, 0x100, {":020000021234B6"},
       ":02001000DEAD63", 0, {0xDE, 0xAD}, 0x50},
      {"intel_base_stays_for_later_records", 0x10000, 0x100,
       {":020000040001F9", ":0400100001020304E2", ":00000001FF"},
       ":03002000050607CB", 0, {5, 6, 7}, 0x20},
      {"intel_end_of_file", 0, 0x100, {}, ":00000001FF", 0, {}},
      {"intel_start_segment_address", 0, 0x100, {}, ":0400000300001234B3", 0, {}},
      {"intel_start_linear_address", 0, 0x100, {}, ":040000050000800077", 0, {}},
      {"intel_unknown_type", 0, 0x10000, {}, ":02800006ABCD00", 0, {}},
      // Count fields have two digits, so no line can declare more than 255 data bytes and
      // the 290-byte limit of the result is never reached: the longest record goes whole.
      {"intel_longest_record", 0, 0x1000, {}, longest_intel_line(), 0, ascending(0, 255), 0},
      {"intel_top_of_address_space", 0xFFFFFF00, 0x100, {":02000004FFFFFC"},
       ":04FFF0000102030403", 0, {1, 2, 3, 4}, 0xF0},
      // A window ending at the top of the 32-bit space: offset + count must not wrap
      // past it and let the record through whole.
      {"window_end_check_does_not_wrap", 0, 0xFFFFFFFF, {":02000004FFFFFC"},
       ":04FFFE0001020304F5", -1, {1}, 0xFFFFFFFE},

      // Motorola S-records.
      {"s1_sixteen_bytes_at_zero", 0, 0x100, {},
       "S1130000101112131415161718191A1B1C1D1E1F74", 0, ascending(0x10, 16), 0},
      {"s2_data", 0x123400, 0x100, {}, "S20712345607080944", 0, {7, 8, 9}, 0x56},
      {"s3_data", 0x80000000, 0x2000, {}, "S308800010000A0B0C46", 0, {0xA, 0xB, 0xC}, 0x1000},
      {"s3_cut_at_window_end", 0x80000000, 0x1002, {},
       "S308800010000A0B0C46", -1, {0xA, 0xB}, 0x1000},
      {"s1_below_window_dropped", 0x8000, 0x100, {},
       "S1130000101112131415161718191A1B1C1D1E1F74", -1, {}},
      {"s0_header", 0, 0x100, {}, "S008000068656C6C6FE3", 0, {}},
      {"s5_count", 0, 0x100, {}, "S5030002FA", 0, {}},
      {"s7_termination", 0x80000000, 0x2000, {}, "S705800010006A", 0, {}},
      {"s8_termination", 0x123400, 0x100, {}, "S8041234565F", 0, {}},
      {"s9_termination", 0, 0x100, {}, "S9030000FC", 0, {}},
      {"s1_count_too_small_for_address", 0, 0x100, {}, "S1020000FD", 0, {}},
      {"s1_count_of_address_only", 0, 0x100, {}, "S1030000FC", 0, {}},
      {"s_malformed_type_digit", 0, 0x100, {}, "SX0500001234B4", 0, {}},
      // Every record format sets the base its own way: an Intel record after an S-record
      // is placed relative to the S-record's address.
      {"intel_after_s_record_uses_its_address", 0x4000, 0x100, {"S10440005566"},
       ":02001000AABB89", 0, {0xAA, 0xBB}, 0x10},

      // Tektronix extended.
      {"tek_ext_eight_bytes", 0xAB00, 0x100, {},
       "%1A68B4ABCD1122334455667788", 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, 0xCD},
      {"tek_ext_eight_digit_address", 0x80000000, 0x2000, {},
       "%1462B880001234010203", 0, {1, 2, 3}, 0x1234},
      {"tek_ext_sixteen_digit_address_low_32_bits", 0x2000, 0x10, {},
       "%1A63B00000000100002000C0DE", 0, {0xC0, 0xDE}, 0},
      {"tek_ext_odd_length_rounds_down", 0xAB00, 0x100, {},
       "%1B68B4ABCD11223344556677889", 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, 0xCD},
      {"tek_ext_length_counts_the_data", 0xAB00, 0x100, {},
       "%1A68B4ABCD1122334455667788FF", 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, 0xCD},
      {"tek_ext_length_below_header", 0, 0x10000, {}, "%076174ABCD", 0, {}},
      {"tek_ext_termination", 0, 0x10000, {}, "%0A81741000", 0, {}},
      {"tek_ext_symbol_record", 0, 0x10000, {}, "%0A31241000", 0, {}},

      // Tektronix.
      {"tek_data", 0x1200, 0x100, {}, "/1234030D21436515", 0, {0x21, 0x43, 0x65}, 0x34},
      {"tek_termination", 0, 0x100, {}, "/00000000", 0, {}},

      // Lower-case digits and letters convert like upper-case ones.
      {"intel_lower_case", 0x8000, 0x8000, {},
       ":04800000aabbccdd6e", 0, {0xAA, 0xBB, 0xCC, 0xDD}, 0},
      {"s1_lower_case", 0x8000, 0x100, {}, "s1058000abcd02", 0, {0xAB, 0xCD}, 0},
      {"tek_ext_lower_case", 0x8A00, 0x100, {}, "%0c65c48abcef", 0, {0xEF}, 0xBC},

      // Malformed digits read as 0.
      {"malformed_data_digits", 0x8000, 0x100, {},
       ":04800000GG11Z?22xx", 0, {0x00, 0x11, 0x00, 0x22}, 0},
      {"malformed_address_digit", 0x8000, 0x100, {}, ":0280X000ABCDxx", 0, {0xAB, 0xCD}, 0},

      // Lines that are no record.
      {"empty_line", 0, 0x100, {}, "", 0, {}},
      {"blank_line", 0, 0x100, {}, "\n", 0, {}},
      {"comment_line", 0, 0x100, {}, "; 0000 0102 0304", 0, {}},
      {"leading_blank_before_record", 0x8000, 0x100, {}, " :048000000102030472", 0, {}},

      // Text ending before the declared data: the complete bytes present are delivered,
      // a lone last digit and the line end are not.
      {"cut_short_ends_at_nul", 0x8000, 0x100, {}, ":0480000001020", 0, {1, 2}, 0},
      {"cut_short_ends_at_lf", 0x8000, 0x100, {}, ":0480000001\n", 0, {1}, 0},
      {"cut_short_ends_at_crlf", 0x8000, 0x100, {}, ":0480000001020\r\n", 0, {1, 2}, 0},
      {"cut_short_in_header", 0x8000, 0x100, {}, ":0480", 0, {}},
      {"cut_short_after_colon", 0, 0x100, {}, ":", 0, {}},
      {"cut_short_s1", 0x8000, 0x100, {}, "S11380000102", 0, {1, 2}, 0},
      {"cut_short_tek_ext", 0xAB00, 0x100, {}, "%1A68B4ABCD11", 0, {0x11}, 0xCD},
      // Header fields past the end read as 0: the base becomes 0.
      {"cut_short_tek_ext_header", 0, 0x100, {"%1A6"}, ":02001000AABB89", 0, {0xAA, 0xBB}, 0x10},
      {"cut_short_tek", 0x1200, 0x100, {}, "/1234030D21", 0, {0x21}, 0x34},
      {"cut_short_then_cut_at_window_end", 0x8000, 0x8000, {},
       ":04FFFF00AABBCC", -1, {0xAA}, 0x7FFF},
      {"cut_short_without_data_below_window", 0x8000, 0x100, {}, ":047FFE00", 0, {}},
      // A complete record followed by its line end delivers all its data.
      {"complete_record_with_crlf", 0x8000, 0x8000, {},
       ":048000000102030472\r\n", 0, {1, 2, 3, 4}, 0},
  };
  // clang-format on
  return table;
}

class ConvertRecord : public testing::TestWithParam<Case> {};

TEST_P(ConvertRecord, DeliversTheExpectedBytes) {
  const Case& c = GetParam();
  init_hex(c.start, c.length);
  LineBuffer buffer;
  for (const std::string& line : c.before) buffer.convert(line);

  const Converted got = buffer.convert(c.line);
  EXPECT_EQ(got.result, c.result);
  EXPECT_EQ(got.data, c.data);
  if (!c.data.empty()) {
    EXPECT_EQ(got.offset, c.offset);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvertRecord, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(InitHex, ResetsTheBaseAddress) {
  LineBuffer buffer;
  init_hex(0, 0x20000);
  buffer.convert(":020000040001F9");
  ASSERT_EQ(buffer.convert(":0400100001020304E2").offset, 0x10010u);

  init_hex(0, 0x20000);
  const Converted got = buffer.convert(":0400100001020304E2");
  EXPECT_EQ(got.offset, 0x10u);
  EXPECT_EQ(got.data, (Bytes{1, 2, 3, 4}));
}

TEST(InitHex, NewWindowAppliesToFollowingRecords) {
  LineBuffer buffer;
  init_hex(0x8000, 0x8000);
  ASSERT_EQ(buffer.convert(":048000000102030472").result, 0);
  init_hex(0x9000, 0x100);
  const Converted got = buffer.convert(":048000000102030472");
  EXPECT_EQ(got.result, -1);
  EXPECT_TRUE(got.data.empty());
}

}  // namespace
