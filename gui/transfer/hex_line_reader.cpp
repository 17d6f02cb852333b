/*
 * Splits a device's bytes into lines, reading 64 KiB chunks and accepting LF, CR or CR LF endings,
 * and reports a line longer than the maximum as kTooLong.
 */
#include "gui/transfer/hex_line_reader.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vantix::transfer {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

}  // namespace

HexLineReader::HexLineReader(QIODevice& source, std::size_t max_length)
    : source_(source), max_length_(max_length), chunk_(kChunkSize) {}

bool HexLineReader::fill() {
  const qint64 got = source_.read(chunk_.data(), static_cast<qint64>(chunk_.size()));
  if (got < 0) return false;
  at_ = 0;
  end_ = static_cast<std::size_t>(got);
  // A read of zero bytes marks the end; a negative read is an error and leaves the position as it
  // was.
  if (got == 0) at_end_ = true;
  return true;
}

HexLineReader::Result HexLineReader::next(std::span<char> line) {
  assert(line.size() > max_length_);
  length_ = 0;
  bool started = false;
  for (;;) {
    if (at_ == end_) {
      if (at_end_) break;
      if (!fill()) return Result::kError;
      if (at_end_) break;
    }
    // A CR may end a chunk with its LF at the start of the next, so skipping that LF is carried
    // over in a flag.
    if (skip_line_feed_) {
      skip_line_feed_ = false;
      if (chunk_[at_] == '\n') {
        ++at_;
        continue;
      }
    }
    started = true;
    // Up to the next line end within this chunk.
    const char* from = chunk_.data() + at_;
    const std::size_t available = end_ - at_;
    std::size_t n = 0;
    while (n < available && from[n] != '\n' && from[n] != '\r') ++n;
    if (length_ + n > max_length_) {
      // length() then reads one past the maximum.
      length_ = max_length_ + 1;
      return Result::kTooLong;
    }
    std::memcpy(line.data() + length_, from, n);
    length_ += n;
    at_ += n;
    // A line end was found: after a CR, one following LF is skipped on the next call.
    if (n < available) {
      skip_line_feed_ = chunk_[at_] == '\r';
      ++at_;
      line[length_] = '\0';
      return Result::kLine;
    }
  }
  // At the end of data an unterminated last line is still returned, while nothing left to read
  // gives kEnd.
  if (!started) return Result::kEnd;
  line[length_] = '\0';
  return Result::kLine;
}

}  // namespace vantix::transfer
