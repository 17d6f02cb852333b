// An emulator's memory file on Windows: a shared view of a file mapping, which every
// process mapping the same file sees at once.
#ifdef _WIN32

#include <windows.h>

#include <string>

#include "portable/system_utf8.h"
#include "sim/rack/memory_file.h"
#include "sim/rack/rack_error.h"

namespace sim {

namespace {

// Closes a handle when mapping is done or has failed; the view outlives both handles.
struct HandleCloser {
  // Holds either a file handle or a mapping handle; the check covers both failure values, since
  // CreateFileW fails with INVALID_HANDLE_VALUE and CreateFileMappingW fails with null.
  HANDLE handle;
  ~HandleCloser() {
    if (handle && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
  // The error code is read before any string is built, so the calls made while the message is
  // assembled cannot replace it.
  const DWORD error = ::GetLastError();
  throw RackError("cannot " + what + " " + vantix::portable::path_utf8(file) + ": " +
                  vantix::portable::system_error_text(error));
}

}  // namespace

MemoryFile MemoryFile::map(const std::filesystem::path& file, std::size_t size, bool create) {
  const HandleCloser opened{::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, create ? CREATE_ALWAYS : OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (opened.handle == INVALID_HANDLE_VALUE) fail(create ? "create" : "open", file);
  LARGE_INTEGER bytes{};
  bytes.QuadPart = static_cast<LONGLONG>(size);
  // Only creation sets the length, by moving the file pointer to `size` and ending the file there;
  // CREATE_ALWAYS has just emptied any old file, so the whole length reads as zeros.
  if (create && (!::SetFilePointerEx(opened.handle, bytes, nullptr, FILE_BEGIN) ||
                 !::SetEndOfFile(opened.handle)))
    fail("size", file);
  LARGE_INTEGER held{};
  if (!::GetFileSizeEx(opened.handle, &held)) fail("inspect", file);
  // Both paths check the length, so a file of the wrong size is refused rather than mapped. For
  // example, a file holding 4096 bytes opened for an emulator of 8192 throws here.
  if (static_cast<std::size_t>(held.QuadPart) != size)
    throw RackError(vantix::portable::path_utf8(file) + " holds " + std::to_string(held.QuadPart) +
                    " bytes where the emulator has " + std::to_string(size));
  // A mapping of an empty file cannot be made, so an emulator without memory gets an empty
  // MemoryFile that unmap skips.
  if (size == 0) return MemoryFile(nullptr, 0);
  const HandleCloser mapping{
      ::CreateFileMappingW(opened.handle, nullptr, PAGE_READWRITE, 0, 0, nullptr)};
  if (!mapping.handle) fail("map", file);
  // The view covers exactly `size` bytes. Both handles close when this function returns, while the
  // view stays valid until UnmapViewOfFile.
  void* data = ::MapViewOfFile(mapping.handle, FILE_MAP_ALL_ACCESS, 0, 0, size);
  if (!data) fail("map", file);
  return MemoryFile(static_cast<std::uint8_t*>(data), size);
}

void MemoryFile::unmap() noexcept {
  if (data_) ::UnmapViewOfFile(data_);
}

}  // namespace sim

#endif  // _WIN32
