// Preconditions of the library's exported functions. A violated one is a programming error
// of the caller: the process stops with the condition, the module and the line.
#pragma once

namespace pinbus::xt3 {

[[noreturn]] void assertion_failed(const char* condition, const char* module, int line);

}  // namespace pinbus::xt3

#define XT3_ASSERT(condition)         \
  ((condition) ? static_cast<void>(0) \
               : ::pinbus::xt3::assertion_failed(#condition, "xt3util", __LINE__))
