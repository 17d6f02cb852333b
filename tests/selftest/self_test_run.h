// Runs the real dptest32 binary against the rack that PINBUS_CONFIG names, and small
// helpers for reading its report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/console_process.h"

namespace vantix::test {

// Runs dptest32 with `args` in a scratch folder of its own.
inline ProcessResult run_self_test(const std::vector<std::string>& args, const Stdin& input = {}) {
  const ScratchFolder work;
  return run_program(DPTEST32_PATH, args, work.path(), input);
}

// The block of the report that starts with `heading` and ends at the next empty line.
inline std::string block_of(const std::string& report, std::string_view heading) {
  const std::size_t start = report.find(heading);
  if (start == std::string::npos) return {};
  const std::size_t end = report.find("\n\n", start);
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace vantix::test
