// The page of the editor image held in memory: up to 257 rows of 16 bytes read from the
// image file around the rows on screen. The image itself stays in the file; a page is read
// again whenever a row outside it is painted or becomes active.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace vantix::editor {

inline constexpr int kBytesPerRow = 16;
inline constexpr int kPageRows = 257;
inline constexpr qint64 kPageReadBytes = 4097;

// One grid row: the image offset of its first byte and the bytes that exist of it.
struct EditorRow {
  std::uint32_t address = 0;
  std::array<std::uint8_t, kBytesPerRow> bytes{};
  int count = 0;  // bytes held, 16 except at the end of the read
};

class EditorPage {
 public:
  // Reads the page whose first grid row (1-based) is `first_row` from the image file:
  // at most 4097 bytes from offset (first_row - 1) * 16. An unreadable file leaves the
  // page empty. Counts the loads.
  void load(const QString& image_path, int first_row);
  // Drops the rows held (no image shown).
  void clear();

  int first_row() const { return first_row_; }
  // The row the read ended in: (offset + bytes read) div 16, at least 1.
  int last_row() const { return last_row_; }
  // True when grid row `row` can be served from the page: its record is held and either
  // complete or the image's true end (a read that stopped at 4097 bytes cuts its last row).
  bool holds(int row) const;
  // The record of grid row `row`; only when holds(row).
  const EditorRow& row(int row) const;
  // An edited byte, stored in the held row.
  void store(int row, int index, std::uint8_t byte);

  std::size_t rows_held() const { return rows_.size(); }
  qint64 bytes_held() const { return bytes_read_; }
  long loads() const { return loads_; }

 private:
  std::vector<EditorRow> rows_;
  int first_row_ = 0;
  int last_row_ = 0;
  qint64 bytes_read_ = 0;
  bool at_image_end_ = false;
  long loads_ = 0;
};

}  // namespace vantix::editor
