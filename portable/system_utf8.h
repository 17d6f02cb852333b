// Text at the edges of the programs: file names, the command line, the environment and the
// console. Inside, every text is UTF-8. On Linux each function is the plain call and takes
// the bytes as they are. On Windows the narrow ("ANSI") interfaces read and write the code
// page of the moment, which cannot hold every name, so these go through the wide interfaces
// and convert to and from UTF-8.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantix::portable {

// The path a UTF-8 name stands for. (A std::filesystem::path made from a std::string takes
// the string in the code page on Windows; this one does not.)
std::filesystem::path utf8_path(std::string_view name);
// The name of `path` in UTF-8.
std::string path_utf8(const std::filesystem::path& path);

// std::fopen with a UTF-8 name.
std::FILE* open_file(const std::string& name, const char* mode);

// The value of an environment variable in UTF-8; nullopt when it is not set.
std::optional<std::string> env(const char* name);
// Sets (or removes) a variable for this process and the programs it starts.
void set_env(const char* name, const std::string& value);
void unset_env(const char* name);

// The program's arguments after its name, in UTF-8 (on Windows read again from the wide
// command line, so no letter is lost to the code page).
std::vector<std::string> arguments(int argc, char** argv);

// The running program's own file (/proc/self/exe, GetModuleFileName).
std::filesystem::path program_path();

// Lets the console show the UTF-8 the program prints (Windows: the console's output code
// page is UTF-8 until the program ends; nothing elsewhere).
void use_utf8_console();

// Binary standard streams: bytes pass unchanged (Windows: no CR before LF, no end at ^Z).
void binary_stdout();
void binary_stdin();

// Windows: the system's wording for a GetLastError() value, in UTF-8, without the final
// line end. Elsewhere: the wording for an errno value.
std::string system_error_text(unsigned long error);

}  // namespace vantix::portable
