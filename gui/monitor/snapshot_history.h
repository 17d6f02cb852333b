// The snapshot history: a ring of 4096 entries, each a text with its own foreground and
// background colour. Rows are shown oldest first; the row count starts at one (an empty row)
// and grows with each entry until the ring is full, after which each entry replaces the
// oldest. Colours are Windows colour values (see list_colours.h).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace vantix::monitor {

struct HistoryEntry {
  QString text;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
};

class SnapshotHistory {
 public:
  static constexpr int kCapacity = 4096;

  SnapshotHistory();

  // Writes one entry into the next slot; the oldest is overwritten once the ring is full.
  void AppendHistory(const QString& text, std::uint32_t foreground, std::uint32_t background);

  int row_count() const { return row_count_; }
  int next_slot() const { return next_; }
  // Entries appended since the start, for views that catch up with several at once.
  std::uint64_t appends() const { return appends_; }
  // The slot row `row` (0-based, oldest first) shows.
  int slot_of_row(int row) const;
  // The entry of row `row`; an empty entry outside the rows.
  const HistoryEntry& row(int row) const;

 private:
  std::array<HistoryEntry, kCapacity> slots_;
  int next_ = 0;
  int row_count_ = 1;
  std::uint64_t appends_ = 0;
  HistoryEntry none_;
};

}  // namespace vantix::monitor
