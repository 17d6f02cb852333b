/*
 * Reads one window of the image file into rows of 16 bytes and says which grid rows that window
 * can serve. Rows are stored in order from first_row_, so grid row r sits at index r - first_row_.
 * row() and store() both rely on that indexing; row() goes through std::vector::at, which throws
 * std::out_of_range for a row outside the held records. load() clears the page and counts the call
 * before reading, so a failed open or seek leaves no rows behind.
 */
#include "gui/editor/editor_page.h"

#include <QFile>
#include <algorithm>

namespace vantix::editor {

void EditorPage::load(const QString& image_path, int first_row) {
  ++loads_;
  clear();
  first_row = std::max(first_row, 1);
  const qint64 offset = qint64(first_row - 1) * kBytesPerRow;
  // Only first_row 1 gives an offset below 16, so this keeps a first row of 1.
  first_row_ = offset < kBytesPerRow ? 1 : first_row;

  std::array<char, kPageReadBytes> buffer{};
  QFile image(image_path);
  qint64 read = 0;
  if (image.open(QIODevice::ReadOnly) && image.seek(offset))
    read = std::max<qint64>(image.read(buffer.data(), kPageReadBytes), 0);
  bytes_read_ = read;
  at_image_end_ = read < kPageReadBytes;
  // Example: a full read of 4097 bytes from row 1 gives 4097 div 16 = 256.
  last_row_ = std::max<int>(int((offset + read) / kBytesPerRow), 1);

  // A 4097-byte read fills all 257 records, and the last one holds a single byte.
  for (qint64 at = 0; at < read && rows_.size() < std::size_t(kPageRows); at += kBytesPerRow) {
    EditorRow row;
    row.address = std::uint32_t(offset + at);
    row.count = int(std::min<qint64>(kBytesPerRow, read - at));
    std::copy_n(buffer.begin() + at, row.count, row.bytes.begin());
    rows_.push_back(row);
  }
}

void EditorPage::clear() {
  rows_.clear();
  first_row_ = 0;
  last_row_ = 0;
  bytes_read_ = 0;
  at_image_end_ = false;
}

bool EditorPage::holds(int row) const {
  if (rows_.empty() || row < first_row_) return false;
  const std::size_t index = std::size_t(row - first_row_);
  if (index >= rows_.size()) return false;
  // When a read stops at 4097 bytes, its final record is held but not served, so it is read again.
  return rows_[index].count == kBytesPerRow || at_image_end_;
}

const EditorRow& EditorPage::row(int row) const {
  return rows_.at(std::size_t(row - first_row_));
}

void EditorPage::store(int row, int index, std::uint8_t byte) {
  if (!holds(row)) return;
  EditorRow& record = rows_[std::size_t(row - first_row_)];
  if (index >= 0 && index < record.count) record.bytes[std::size_t(index)] = byte;
}

}  // namespace vantix::editor
