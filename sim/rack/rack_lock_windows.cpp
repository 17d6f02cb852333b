// The rack's lock on Windows: LockFileEx on one byte of rack.lock far past its end, so the
// holder's pid at the start of the file stays readable for another opener's message. The
// handle lives in a C runtime descriptor, so RackLock keeps the same shape on every system.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <string>

#include "portable/system_utf8.h"
#include "sim/rack/rack_error.h"
#include "sim/rack/rack_lock.h"

namespace sim {

namespace {

constexpr DWORD kLockedByte = 0x40000000;

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

OVERLAPPED locked_byte() {
  OVERLAPPED at{};
  at.Offset = kLockedByte;
  return at;
}

std::string holder_of(HANDLE file) {
  char text[32] = {};
  OVERLAPPED start{};
  DWORD n = 0;
  std::string pid;
  if (::ReadFile(file, text, sizeof text - 1, &n, &start)) pid.assign(text, n);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r' || pid.back() == ' '))
    pid.pop_back();
  return pid.empty() ? "another process" : "process " + pid;
}

std::string folder(const std::filesystem::path& dir) {
  return vantix::portable::path_utf8(dir);
}

}  // namespace

RackLock RackLock::acquire(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "rack.lock";
  HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throw RackError("cannot open the lock of rack " + folder(dir) + ": " +
                    vantix::portable::system_error_text(::GetLastError()));
  OVERLAPPED at = locked_byte();
  if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = ::GetLastError();
    const std::string holder = holder_of(handle);
    ::CloseHandle(handle);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION)
      throw RackError("rack " + folder(dir) + " is in use by " + holder);
    throw RackError("cannot lock rack " + folder(dir) + ": " +
                    vantix::portable::system_error_text(error));
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    throw RackError("cannot lock rack " + folder(dir) + ": out of file descriptors");
  }
  // The pid only improves another opener's message; the lock itself holds.
  const std::string pid = std::to_string(::_getpid()) + "\n";
  OVERLAPPED start{};
  DWORD written = 0;
  ::SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
  ::SetEndOfFile(handle);
  ::WriteFile(handle, pid.data(), static_cast<DWORD>(pid.size()), &written, &start);
  return RackLock(fd);
}

// Closing the handle ends the lock; a stale pid in an unlocked file is harmless.
void RackLock::release() noexcept {
  if (fd_ < 0) return;
  const HANDLE handle = handle_of(fd_);
  ::SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
  ::SetEndOfFile(handle);
  OVERLAPPED at = locked_byte();
  ::UnlockFileEx(handle, 0, 1, 0, &at);
  ::_close(fd_);
  fd_ = -1;
}

}  // namespace sim

#endif  // _WIN32
