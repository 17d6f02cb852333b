// The records of a HEX file checked before the port opens, so that a damaged file never
// reaches the bus; and how the loader stops over a HEX file that would not load as its
// author meant (or, with /W, warns and goes on).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace xt3ld {

// Reads `hex` from its start to its end with the loader's line reader and puts it back at
// its start. The first faulty record, or a file without data records, is reported through
// report_hex_problem.
void check_hex_records(std::FILE* hex, const std::string& name, bool anyway);

// `subject` names the file (and the line); `what` says what is wrong. Without `anyway` the
// run stops with status 1 and a line naming the option that loads the file all the same;
// with it (/W) a warning is printed and the run goes on.
void report_hex_problem(const std::string& subject, std::string_view what, bool anyway);

}  // namespace xt3ld
