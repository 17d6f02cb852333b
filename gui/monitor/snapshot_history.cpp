/*
 * Implements the ring behind the snapshot list. AppendHistory writes at next_ and advances it
 * modulo kCapacity, and each row is mapped back to a slot by counting from the oldest.
 */
#include "gui/monitor/snapshot_history.h"

#include "gui/monitor/list_colours.h"

namespace vantix::monitor {

SnapshotHistory::SnapshotHistory() {
  for (HistoryEntry& entry : slots_) {
    entry.foreground = kWindowTextColour;
    entry.background = kWindowColour;
  }
  none_.foreground = kWindowTextColour;
  none_.background = kWindowColour;
}

void SnapshotHistory::AppendHistory(const QString& text, std::uint32_t foreground,
                                    std::uint32_t background) {
  HistoryEntry& entry = slots_[next_];
  entry.text = text;
  entry.foreground = foreground;
  entry.background = background;
  next_ = (next_ + 1) % kCapacity;
  // Starting from one empty row, the first append leaves next_ at 1 and row_count_ at 2, so row 0
  // maps to the empty slot 4095 and row 1 to slot 0.
  if (row_count_ < kCapacity) ++row_count_;
  ++appends_;
}

int SnapshotHistory::slot_of_row(int row) const {
  // Non-negative before the modulo: next_ - row_count_ + row > -kCapacity.
  return (next_ - row_count_ + row + kCapacity) % kCapacity;
}

const HistoryEntry& SnapshotHistory::row(int row) const {
  if (row < 0 || row >= row_count_) return none_;
  return slots_[slot_of_row(row)];
}

}  // namespace vantix::monitor
