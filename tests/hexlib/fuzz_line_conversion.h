// What the HEX fuzz targets share: the input's lines as a caller reads them, and one line
// converted by convert_record in a poisoned 600-byte buffer.
#pragma once

#include <pbus32.h>

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace hexlib_fuzz {

constexpr std::size_t kBufferSize = 600;
constexpr std::size_t kRecordHeader = 8;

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

// Converts `line` in a fresh 600-byte buffer whose bytes past the NUL hold `tail` and are
// poisoned where the converter has no business touching them.
inline Outcome convert(std::string_view line, char tail) {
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

// The input's lines, each ending after its '\n' and cut to 599 characters (as fgets reads
// them into a 600-byte buffer); NUL bytes end a line early, as they would for the caller.
inline std::vector<std::string_view> lines_of(std::string_view text) {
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

}  // namespace hexlib_fuzz
