// The memory file on Linux and other POSIX systems (Windows: memory_file_windows.cpp).
#ifndef _WIN32

#include "sim/rack/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sim/rack/rack_error.h"

namespace sim {

namespace {

// Closes the descriptor when mapping is done or has failed; the mapping outlives it.
struct FdCloser {
  // The descriptor from open; a negative value from a failed open is skipped by the destructor.
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
  throw RackError("cannot " + what + " " + file.string() + ": " + std::strerror(errno));
}

}  // namespace

// Maps the file read-write and shared, so stores into the memory reach the file. With create it
// makes or truncates the file to size; otherwise the existing file must already be exactly size
// bytes.
MemoryFile MemoryFile::map(const std::filesystem::path& file, std::size_t size, bool create) {
  const FdCloser fd{
      ::open(file.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0), 0644)};
  if (fd.fd < 0) fail(create ? "create" : "open", file);
  if (create && ::ftruncate(fd.fd, static_cast<off_t>(size)) != 0) fail("size", file);
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) fail("inspect", file);
  // Checked on both paths, so a memory file whose length no longer matches the emulator's size is
  // refused.
  if (static_cast<std::size_t>(st.st_size) != size)
    throw RackError(file.string() + " holds " + std::to_string(st.st_size) +
                    " bytes where the emulator has " + std::to_string(size));
  // mmap rejects a zero length, so an emulator with no memory gets an empty mapping instead.
  if (size == 0) return MemoryFile(nullptr, 0);
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.fd, 0);
  if (data == MAP_FAILED) fail("map", file);
  return MemoryFile(static_cast<std::uint8_t*>(data), size);
}

void MemoryFile::unmap() noexcept {
  if (data_) ::munmap(data_, size_);
}

}  // namespace sim

#endif  // !_WIN32
