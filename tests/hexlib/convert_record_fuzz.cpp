// libFuzzer target for convert_record, holding the callers' contract: one NUL-terminated
// line of at most 599 characters in a 600-byte buffer.
//
// Input: the first byte picks an image window, the rest is a sequence of lines split after
// each '\n' (so base-address records carry over to the lines after them).
// What must hold, besides AddressSanitizer and UndefinedBehaviorSanitizer staying quiet:
// - nothing past the line's NUL is read: those bytes are poisoned (all but the 8 bytes of
//   count and offset, which are written over a short line), and the outcome must not
//   change when they hold different bytes;
// - the result is 0 or -1, at most 290 bytes are delivered, and all inside the window.
#include "fuzz_line_conversion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using hexlib_fuzz::convert;
using hexlib_fuzz::lines_of;
using hexlib_fuzz::Outcome;

struct Window {
  unsigned long start;
  unsigned long length;
};

constexpr std::array<Window, 6> kWindows = {{
    {0, 0x100000000},
    {0x8000, 0x8000},
    {0xFFFFFF00, 0x100},
    {0, 0xFFFFFFFF},
    {0x10000, 0x10},
    {0x12345678, 0},
}};

[[noreturn]] void fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "convert_record: %s\nline: \"%.*s\"\n", what, static_cast<int>(line.size()),
               line.data());
  std::abort();
}

void check(const Outcome& out, const Window& window, std::string_view line) {
  if (out.result != 0 && out.result != -1) fail("result is neither 0 nor -1", line);
  if (out.record.count > 290) fail("more than 290 bytes delivered", line);
  if (out.record.count != 0 &&
      static_cast<std::uint64_t>(out.record.offset) + out.record.count > window.length)
    fail("data delivered past the window's end", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Window window = kWindows[data[0] % kWindows.size()];
  const std::vector<std::string_view> lines =
      lines_of(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  // The same lines twice, with different bytes past each NUL: the same outcomes.
  std::vector<Outcome> first;
  init_hex(window.start, window.length);
  for (std::string_view line : lines) {
    first.push_back(convert(line, '7'));
    check(first.back(), window, line);
  }
  init_hex(window.start, window.length);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!(convert(lines[i], 'C') == first[i]))
      fail("outcome depends on bytes past the NUL", lines[i]);
  return 0;
}
