/*
 * Converts between UTF-8 and each platform's own text at the program's edges. On Windows every
 * call converts through wide strings with two local helpers and then uses the wide API; elsewhere
 * each function passes the bytes straight to the narrow call. The only shared state is the Windows
 * console code page, which use_utf8_console records once and puts back from an exit hook.
 */
#include "portable/system_utf8.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <stdlib.h>
#endif

namespace vantix::portable {

#ifdef _WIN32

namespace {

std::wstring wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call, with a null buffer, only measures; the second fills a string of exactly that
  // length, and no terminator is counted because an explicit length is passed.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
  return out;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

// Zero means nothing to restore. It is set only after the page was actually switched, which also
// stops use_utf8_console from switching twice.
UINT g_saved_output_cp = 0;

void restore_console_cp() {
  if (g_saved_output_cp != 0) ::SetConsoleOutputCP(g_saved_output_cp);
}

}  // namespace

std::filesystem::path utf8_path(std::string_view name) {
  return std::filesystem::path(wide(name));
}

std::string path_utf8(const std::filesystem::path& path) {
  return narrow(path.native());
}

std::FILE* open_file(const std::string& name, const char* mode) {
  return ::_wfopen(wide(name).c_str(), wide(mode).c_str());
}

std::optional<std::string> env(const char* name) {
  const wchar_t* value = ::_wgetenv(wide(name).c_str());
  if (!value) return std::nullopt;
  return narrow(value);
}

// Both the C library's copy of the environment (getenv) and the system's (what a started
// program inherits).
void set_env(const char* name, const std::string& value) {
  const std::wstring wide_name = wide(name);
  const std::wstring wide_value = wide(value);
  ::_wputenv((wide_name + L"=" + wide_value).c_str());
  ::SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str());
}

// An empty value after '=' removes the variable from the C runtime's copy, and a null value
// removes it from the system's.
void unset_env(const char* name) {
  const std::wstring wide_name = wide(name);
  ::_wputenv((wide_name + L"=").c_str());
  ::SetEnvironmentVariableW(wide_name.c_str(), nullptr);
}

std::filesystem::path program_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the buffer size when the path does not fit, so the buffer doubles
  // from MAX_PATH until the length comes back smaller; 0 is failure and gives an empty path.
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

void use_utf8_console() {
  if (g_saved_output_cp != 0 || !::_isatty(1)) return;
  const UINT current = ::GetConsoleOutputCP();
  // A page of 0 means the console could not be queried, and a console already on UTF-8 leaves
  // nothing to restore.
  if (current == 0 || current == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) return;
  g_saved_output_cp = current;
  std::atexit(restore_console_cp);
}

void binary_stdout() {
  // Flushing first sends text already buffered in text mode out with its translations, before the
  // mode changes.
  std::fflush(stdout);
  ::_setmode(::_fileno(stdout), _O_BINARY);
}

void binary_stdin() {
  ::_setmode(::_fileno(stdin), _O_BINARY);
}

std::string system_error_text(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<LPWSTR>(&text),
      0, nullptr);
  std::string out = n ? narrow(std::wstring_view(text, n)) : std::string();
  if (text) ::LocalFree(text);
  // System messages end in a line break and usually a period, and these are trimmed; an empty
  // result, such as for an unknown code, becomes "system error N".
  while (!out.empty() &&
         (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  if (out.empty()) out = "system error " + std::to_string(error);
  return out;
}

#else

std::filesystem::path utf8_path(std::string_view name) {
  return std::filesystem::path(name);
}

std::string path_utf8(const std::filesystem::path& path) {
  return path.string();
}

std::FILE* open_file(const std::string& name, const char* mode) {
  return std::fopen(name.c_str(), mode);
}

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

void set_env(const char* name, const std::string& value) {
  ::setenv(name, value.c_str(), 1);
}

void unset_env(const char* name) {
  ::unsetenv(name);
}

std::filesystem::path program_path() {
  std::error_code ec;
  // The error_code overload yields an empty path instead of throwing when the link cannot be read.
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

void use_utf8_console() {}
void binary_stdout() {}
void binary_stdin() {}

std::string system_error_text(unsigned long error) {
  return std::generic_category().message(static_cast<int>(error));
}

#endif

}  // namespace vantix::portable
