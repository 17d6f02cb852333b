// One line of a HEX file checked the way convert_record reads it: the format by the first
// character (':' Intel HEX, 'S' or 's' Motorola S-record, '%' Tektronix extended, '/'
// Tektronix), then the record's digits, its length field and its checksum.
#pragma once

#include <string_view>

#include "hexcheck/fault.h"

namespace vantix::hexcheck {

enum class LineKind {
  data_record,   // a record of a data type that carries at least one data byte
  other_record,  // a record without data bytes: base address, header, count, symbol, end
  not_a_record,  // a blank line or one whose first character starts no record (ignored)
};

struct LineCheck {
  LineKind kind = LineKind::not_a_record;  // as far as the record's header can be read
  Fault fault = Fault::none;

  bool operator==(const LineCheck&) const = default;
};

// `line` is one line without its line end. Text after a record's last field is not read,
// as the converter does not read it either.
LineCheck check_line(std::string_view line);

}  // namespace vantix::hexcheck
