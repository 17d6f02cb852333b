// A second process that uses the library, on systems without fork (Windows): the running
// test program starts itself again with one case of its own. That case runs only in the
// child (VANTIX_CHILD_CASE names it there) and skips in a normal run.
#pragma once

#include <string>

#include "portable/system_utf8.h"
#include "support/console_process.h"

namespace vantix::test {

inline bool is_child_case(const std::string& name) {
  return portable::env("VANTIX_CHILD_CASE").value_or("") == name;
}

// Runs case `name` (Suite.Case) of this program in a child process in folder `cwd`; the
// child's exit status (0 when the case passed).
inline ProcessResult run_child_case(const std::string& name, const std::filesystem::path& cwd) {
  portable::set_env("VANTIX_CHILD_CASE", name);
  ProcessResult result = run_program(portable::program_path(), {"--gtest_filter=" + name}, cwd);
  portable::unset_env("VANTIX_CHILD_CASE");
  return result;
}

}  // namespace vantix::test
