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
#include <pbus32.h>

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 600;
constexpr std::size_t kRecordHeader = 8;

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

struct Outcome {
  int result;
  RECORD record;

  bool operator==(const Outcome& other) const {
    if (result != other.result || record.count != other.record.count) return false;
    if (record.count == 0) return true;
    return record.offset == other.record.offset &&
           std::memcmp(record.buff, other.record.buff, record.count) == 0;
  }
};

[[noreturn]] void fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "convert_record: %s\nline: \"%.*s\"\n", what, static_cast<int>(line.size()),
               line.data());
  std::abort();
}

// Converts `line` in a fresh 600-byte buffer whose bytes past the NUL hold `tail` and are
// poisoned where the converter has no business touching them.
Outcome convert(std::string_view line, char tail) {
  auto buffer = std::make_unique<char[]>(kBufferSize);
  std::fill_n(buffer.get(), kBufferSize, tail);
  std::copy(line.begin(), line.end(), buffer.get());
  buffer[line.size()] = '\0';

  const std::size_t untouchable = std::max(line.size() + 1, kRecordHeader);
  ASAN_POISON_MEMORY_REGION(buffer.get() + untouchable, kBufferSize - untouchable);
  Outcome out{convert_record(buffer.get()), {}};
  ASAN_UNPOISON_MEMORY_REGION(buffer.get(), kBufferSize);

  std::memcpy(&out.record, buffer.get(), sizeof out.record);
  return out;
}

void check(const Outcome& out, const Window& window, std::string_view line) {
  if (out.result != 0 && out.result != -1) fail("result is neither 0 nor -1", line);
  if (out.record.count > 290) fail("more than 290 bytes delivered", line);
  if (out.record.count != 0 &&
      static_cast<std::uint64_t>(out.record.offset) + out.record.count > window.length)
    fail("data delivered past the window's end", line);
}

// The input's lines, each ending after its '\n' and cut to 599 characters (as fgets reads
// them into a 600-byte buffer); NUL bytes end a line early, as they would for the caller.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::size_t length =
        std::min(newline == std::string_view::npos ? text.size() : newline + 1, kBufferSize - 1);
    const std::string_view line = text.substr(0, length);
    lines.push_back(line.substr(0, line.find('\0')));
    text.remove_prefix(length);
  }
  return lines;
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
