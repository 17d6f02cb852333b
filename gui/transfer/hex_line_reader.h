// Reads the text lines of a HEX source for the conversion job: a carriage return, a line
// feed or the pair of them ends a line, and so does the end of the file. A line is copied
// into the caller's line buffer with a NUL after it, as the record converter reads it;
// a line too long for the buffer is reported as soon as its length is known to be too
// long, without reading the rest of it.
#pragma once

#include <QIODevice>
#include <cstddef>
#include <span>
#include <vector>

namespace vantix::transfer {

class HexLineReader {
 public:
  enum class Result { kLine, kEnd, kTooLong, kError };

  // Lines of up to `max_length` characters are accepted.
  HexLineReader(QIODevice& source, std::size_t max_length);

  // The next line into `line` (at least max_length + 1 bytes), NUL-terminated; its length
  // in length().
  Result next(std::span<char> line);
  std::size_t length() const { return length_; }

 private:
  bool fill();

  QIODevice& source_;
  std::size_t max_length_;
  std::vector<char> chunk_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t length_ = 0;
  bool skip_line_feed_ = false;  // the last line ended in a carriage return
  bool at_end_ = false;
};

}  // namespace vantix::transfer
