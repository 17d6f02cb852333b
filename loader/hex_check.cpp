/*
 * Checks a HEX file's records before loading and reports a problem either as an error that stops
 * the run or, with /W, as a warning.
 */
#include "loader/hex_check.h"

#include "hexcheck/file_check.h"
#include "loader/hex_lines.h"
#include "loader/usage_exit.h"

namespace xt3ld {

namespace hexcheck = vantix::hexcheck;

void check_hex_records(std::FILE* hex, const std::string& name, bool anyway) {
  hexcheck::FileCheck check;
  // Rewinding on both sides makes the check start at the first line and leaves the stream where
  // the converter starts reading.
  std::rewind(hex);
  for_each_line(hex, name, [&](const LineBuffer& line) {
    check.add_line(hexcheck::without_line_end(line.data()));
  });
  std::rewind(hex);
  const auto problem = check.problem();
  if (!problem) return;
  const std::string subject =
      problem->line == 0 ? name : name + ", line " + std::to_string(problem->line);
  report_hex_problem(subject, hexcheck::describe(problem->fault), anyway);
}

void report_hex_problem(const std::string& subject, std::string_view what, bool anyway) {
  // Printed with %.*s because a string_view need not end in a NUL.
  const int length = static_cast<int>(what.size());
  if (!anyway)
    usage_exit("\nERROR: HEX file %s: %.*s.\n       /W loads such a file anyway.\n",
               subject.c_str(), length, what.data());
  std::printf("\nWARNING: HEX file %s: %.*s; loading it anyway (/W).\n", subject.c_str(), length,
              what.data());
}

}  // namespace xt3ld
