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

#include "loader/c_file.h"
#include "loader/input_file.h"
#include "loader/usage_exit.h"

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

struct ReadCase {
  const char* name;
  FailingSource source;
  bool stopped;
  std::string printed;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class InputRead : public testing::TestWithParam<ReadCase> {};

TEST_P(InputRead, OnlyTheEndOfTheFileEndsTheRead) {
  FailingSource source = GetParam().source;
  const File file = failing_file(source);
  ASSERT_TRUE(file);
  const ReadOutcome r = read_all(file.get());
  EXPECT_EQ(r.stopped, GetParam().stopped);
  EXPECT_EQ(r.printed, GetParam().printed);
  if (!r.stopped) {
    EXPECT_EQ(r.bytes, source.good);
  }
}

const std::string kReadError = "\nERROR:  CAN NOT READ INPUT FILE image.bin\n";

const ReadCase kReads[] = {
    {"ErrorInTheMiddleOfABlock", {10000, true}, true, kReadError},
    {"ErrorAtABlockBoundary", {8192, true}, true, kReadError},
    {"ErrorAtTheStart", {0, true}, true, kReadError},
    {"EndOfTheFile", {10000, false}, false, ""},
    {"EndAtABlockBoundary", {16384, false}, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Reads, InputRead, testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xt3ld
