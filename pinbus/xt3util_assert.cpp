/*
 * Reports a failed XT3_ASSERT precondition on stderr with its condition, module and line, then
 * aborts the process.
 */
#include "pinbus/xt3util_assert.h"

#include <cstdio>
#include <cstdlib>

namespace pinbus::xt3 {

void assertion_failed(const char* condition, const char* module, int line) {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, module, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace pinbus::xt3
