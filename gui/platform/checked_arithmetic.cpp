/*
 * Out-of-line throwers for the checked arithmetic templates, each raising ArithmeticError with its
 * fixed message.
 */
#include "gui/platform/checked_arithmetic.h"

namespace vantix::platform {

void throw_integer_overflow() {
  throw ArithmeticError(kIntegerOverflow);
}

void throw_range_check_error() {
  throw ArithmeticError(kRangeCheckError);
}

}  // namespace vantix::platform
