// A read error in the middle of the input file stops the run with a message naming the
// file; only the real end of the file ends the transfer. A file whose reads fail after a
// given number of bytes stands in for a failing disk or network share, which no process
// test can produce on demand (glibc's fopencookie; Linux only).
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "c_file.h"
#include "input_file.h"
#include "usage_exit.h"

namespace xt3ld {
namespace {

// A stream of `good` bytes of 0xA5, then a read error (or the end, when `fails` is false).
struct FailingSource {
  std::size_t good;
  bool fails;
  std::size_t delivered = 0;
};

File failing_file(FailingSource& source) {
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    auto& s = *static_cast<FailingSource*>(cookie);
    const std::size_t n = std::min(size, s.good - s.delivered);
    if (n == 0 && s.fails) {
      errno = EIO;
      return -1;
    }
    std::memset(buffer, 0xA5, n);
    s.delivered += n;
    return static_cast<ssize_t>(n);
  };
  return File(fopencookie(&source, "rb", io));
}

struct ReadOutcome {
  std::size_t bytes = 0;  // read before the end or the error
  bool stopped = false;   // the usage exit was taken
  std::string printed;
};

// Reads the whole file in 8 KiB blocks as the transfer does.
ReadOutcome read_all(std::FILE* file) {
  ReadOutcome outcome;
  std::array<unsigned char, 8192> block;
  testing::internal::CaptureStdout();
  try {
    std::size_t n;
    do {
      n = read_block(file, block, "image.bin");
      outcome.bytes += n;
    } while (n == block.size());
  } catch (const UsageExit&) {
    outcome.stopped = true;
  }
  std::fflush(stdout);
  outcome.printed = testing::internal::GetCapturedStdout();
  return outcome;
}

TEST(InputRead, ErrorInTheMiddleStopsAndNamesTheFile) {
  FailingSource source{10000, true};
  const File file = failing_file(source);
  ASSERT_TRUE(file);
  const ReadOutcome r = read_all(file.get());
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.printed, "\nERROR:  CAN NOT READ INPUT FILE image.bin\n");
}

TEST(InputRead, ErrorAtABlockBoundaryStops) {
  FailingSource source{8192, true};
  const File file = failing_file(source);
  const ReadOutcome r = read_all(file.get());
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.printed, "\nERROR:  CAN NOT READ INPUT FILE image.bin\n");
}

TEST(InputRead, TheEndOfTheFileEndsTheReadQuietly) {
  FailingSource source{10000, false};
  const File file = failing_file(source);
  const ReadOutcome r = read_all(file.get());
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.bytes, 10000u);
  EXPECT_EQ(r.printed, "");
}

}  // namespace
}  // namespace xt3ld
