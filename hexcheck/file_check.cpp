/*
 * Accumulates the checks of a file's lines, keeping the line count, the data record count and the
 * first fault found.
 */
#include "hexcheck/file_check.h"

#include "hexcheck/record_check.h"

namespace vantix::hexcheck {

std::string_view without_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

void FileCheck::add_line(std::string_view line) {
  ++lines_;
  const LineCheck check = check_line(line);
  if (check.kind == LineKind::data_record) ++data_records_;
  // Only the first fault is kept; lines_ was already counted, so its line number is 1-based.
  if (check.fault != Fault::none && !first_fault_) first_fault_ = Finding{check.fault, lines_};
}

std::optional<Finding> FileCheck::problem() const {
  if (first_fault_) return first_fault_;
  if (data_records_ == 0) return Finding{Fault::no_data_records, 0};
  return std::nullopt;
}

}  // namespace vantix::hexcheck
