/*
 * Prints the library's failure reason after the loader's own message, and library_failure_exit
 * then ends the run by throwing UsageExit.
 */
#include "loader/failure_reason.h"

#include <cstdio>
#include <string>

#include "loader/usage_exit.h"
#include "pbus32.h"

namespace xt3ld {

void explain_library_failure() {
  std::string why = pb_last_error();
  if (why.empty()) return;
  for (char& c : why)
    if (c == '\n' || c == '\r') c = ' ';
  // Standard output is flushed first, so the loader's text appears before the reason.
  std::fflush(stdout);
  std::fprintf(stderr, "dpload32: %s\n", why.c_str());
}

void library_failure_exit(const char* text) {
  std::fputs(text, stdout);
  explain_library_failure();
  throw UsageExit{};
}

}  // namespace xt3ld
