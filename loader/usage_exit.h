// Every error of the loader prints its text and ends through the usage line with status 1.
#pragma once

namespace xt3ld {

// Thrown once the error text is out; main prints the usage line and returns 1, so open
// files close on the way.
struct UsageExit {};

// Prints the formatted error text to standard output and throws UsageExit.
[[noreturn]] __attribute__((format(printf, 1, 2))) void usage_exit(const char* format, ...);

// Prints the usage line.
void print_usage();

}  // namespace xt3ld
