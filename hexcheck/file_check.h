// A whole HEX file checked line by line, fed by each program's own line reader, before an
// image is built from it.
#pragma once

#include <optional>
#include <string_view>

#include "hexcheck/fault.h"

namespace vantix::hexcheck {

struct Finding {
  Fault fault = Fault::none;
  unsigned long line = 0;  // 1-based; 0 when the fault is the whole file's

  bool operator==(const Finding&) const = default;
};

// A line as fgets or a getline-style reader leaves it, without the CR and LF it ended with.
std::string_view without_line_end(std::string_view line);

class FileCheck {
 public:
  // The next line, without its line end.
  void add_line(std::string_view line);

  // After the last line: the first faulty record, else a file without data records;
  // nothing when the file is sound.
  std::optional<Finding> problem() const;

  unsigned long lines() const { return lines_; }
  unsigned long data_records() const { return data_records_; }

 private:
  unsigned long lines_ = 0;
  unsigned long data_records_ = 0;
  std::optional<Finding> first_fault_;
};

}  // namespace vantix::hexcheck
