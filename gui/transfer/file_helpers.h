// The file helpers of a transfer: an existence test, a fill of a byte range (asking Retry
// or Cancel when a write fails) and the text of the last file error.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>

#include "gui/transfer/notice.h"

namespace vantix::transfer {

// FillFile writes whole 256-byte blocks while more than 256 bytes remain and the rest one
// byte at a time: 600 bytes are two blocks and 88 single bytes, 256 bytes are 256 singles.
inline constexpr std::int64_t kFillBlockSize = 256;

struct FillWrites {
  std::int64_t blocks = 0;   // 256-byte writes
  std::int64_t singles = 0;  // single-byte writes
  friend bool operator==(const FillWrites&, const FillWrites&) = default;
};

// The writes a fill of `count` bytes is made of.
FillWrites plan_fill(std::int64_t count);

class FileHelpers {
 public:
  explicit FileHelpers(Notices& user) : user_(user) {}

  // True when `path` names a file that can be opened for reading; otherwise the last
  // error text becomes "File Not Found : " + path.
  bool CheckFileExists(const QString& path);
  // Writes `count` bytes of `value` from byte `start` into the existing file `file`
  // names, then leaves it open for update at offset 0. Failures ask Retry/Cancel; after
  // Cancel the file is closed. A value outside 0..255 or a negative start or count is a
  // range check error.
  bool FillFile(QFile& file, int value, std::int64_t start, std::int64_t count);
  const QString& LastFileError() const { return last_error_; }

  // The writes the last fill completed, in its last attempt.
  FillWrites last_fill_writes() const { return last_fill_; }

 private:
  bool fill_once(QFile& file, unsigned char value, std::int64_t start, std::int64_t count);

  Notices& user_;
  QString last_error_;
  FillWrites last_fill_;
};

}  // namespace vantix::transfer
