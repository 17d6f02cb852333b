// Runs the real dpload32 binary as a child process (see support/console_process.h) and
// knows the loader's fixed texts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/console_process.h"

namespace vantix::test {

using LoaderResult = ProcessResult;

class LoaderProcess : public ConsoleProcess {
 public:
  LoaderProcess(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                const Stdin& input = {})
      : ConsoleProcess(DPLOAD32_PATH, args, cwd, input) {}
};

// Runs dpload32 to its end.
inline LoaderResult run_loader(const std::vector<std::string>& args,
                               const std::filesystem::path& cwd, const Stdin& input = {}) {
  return run_program(DPLOAD32_PATH, args, cwd, input);
}

// The loader's fixed texts.
inline constexpr std::string_view kBanner =
    "\n=====================================================\n"
    "   Memopod LOADER V1.01,               (32 bit)\n"
    "=====================================================\n";
inline constexpr std::string_view kUsage = "\nType  \"DPLoad32 ?\" to see command line options.\n";

// Banner, the error text, the usage line: the whole output of a run that fails.
inline std::string failed_output(std::string_view error_text) {
  std::string text(kBanner);
  text += error_text;
  text += kUsage;
  return text;
}

}  // namespace vantix::test
