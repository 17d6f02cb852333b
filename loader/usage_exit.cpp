/*
 * Prints formatted error text, then throws UsageExit to unwind; print_usage prints the hint line.
 */
#include "loader/usage_exit.h"

#include <cstdarg>
#include <cstdio>

namespace xt3ld {

void usage_exit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  throw UsageExit{};
}

void print_usage() {
  std::printf("\nType  \"DPLoad32 ?\" to see command line options.\n");
}

}  // namespace xt3ld
