// What can be wrong with a HEX file, and how a program says it to its user.
#pragma once

#include <string_view>

namespace vantix::hexcheck {

enum class Fault {
  none,
  not_hex_digit,    // a character that is not a hex digit where digits belong
  cut_short,        // fewer characters than the length field says: a file cut off mid-record
  bad_length,       // a length field that cannot hold the record's address and checksum
  bad_checksum,     // the record's checksum does not match its contents
  no_data_records,  // the whole file: converting it would write only the fill value
};

// The fault in plain English, lower case and without a full stop, so that a program can
// put it after "line N: " or on a line of its own. Both programs word faults through it.
std::string_view describe(Fault fault);

}  // namespace vantix::hexcheck
