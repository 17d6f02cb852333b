// The program's arguments in UTF-8 (apart from system_utf8.cpp, so that only the programs,
// not the library, link the shell's CommandLineToArgvW).
#include "portable/system_utf8.h"

#ifdef _WIN32
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>
#endif

namespace vantix::portable {

#ifdef _WIN32

std::vector<std::string> arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide_args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> out;
  if (!wide_args) {
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
  }
  for (int i = 1; i < count; ++i) out.push_back(path_utf8(std::filesystem::path(wide_args[i])));
  ::LocalFree(wide_args);
  return out;
}

#else

std::vector<std::string> arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace vantix::portable
