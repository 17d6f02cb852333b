// A caller's 600-byte HEX line buffer, as the loader and the GUI hold it, and the
// RECORD that convert_record leaves in it.
#pragma once

#include <pbus32.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace hexlib_test {

struct Converted {
  int result = 0;
  std::uint32_t offset = 0;
  std::vector<unsigned char> data;  // the `count` bytes delivered
};

class LineBuffer {
 public:
  static constexpr std::size_t kSize = 600;

  // Copies `line` (at most 599 characters, as read with fgets) and converts it. The bytes
  // past its NUL hold valid-looking digits, so a read beyond the line would show up in
  // the delivered data.
  Converted convert(std::string_view line) {
    const std::size_t length = std::min(line.size(), kSize - 1);
    for (std::size_t i = 0; i < kSize; ++i) buffer_[i] = "A5"[i % 2];
    std::copy_n(line.begin(), length, buffer_.begin());
    buffer_[length] = '\0';

    Converted out;
    out.result = convert_record(buffer_.data());
    RECORD record;
    std::memcpy(&record, buffer_.data(), sizeof record);
    const std::size_t count = std::min<std::size_t>(record.count, sizeof record.buff);
    out.offset = record.offset;
    out.data.assign(record.buff, record.buff + count);
    return out;
  }

 private:
  std::array<char, kSize> buffer_{};
};

}  // namespace hexlib_test
